#pragma once
// Copies the rest of an engine file (from its position to its end) into a disk file,
// creating the target's folders. The target is written through a temporary file and
// renamed, so a failed copy leaves any previous file intact.

#include <string>

#include "common/IFile.h"

namespace yox {

bool CopyFileTo(IFile& source, const std::string& target, std::string* error = nullptr);

}  // namespace yox
