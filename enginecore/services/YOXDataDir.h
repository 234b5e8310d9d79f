#pragma once
// Where a program finds its data folders (the editor's "plugin" and "template", ...):
// beside the executable first, as in a build tree or an unpacked copy, then in the
// installed share folder "../share/orvotool/" relative to the executable, so that a copy
// installed in /usr/bin finds /usr/share/orvotool/.

#include <string>
#include <string_view>

namespace yox {

// The folder of the running executable, with a trailing "/" ("./" when unknown).
std::string ProgramDir();
// The folder name under programDir when it exists, else under
// programDir + "../share/orvotool/" when that exists, else the first (with a trailing
// "/" in every case). programDir empty: ProgramDir().
std::string FindDataDir(std::string_view name, std::string_view programDir = {});

}  // namespace yox
