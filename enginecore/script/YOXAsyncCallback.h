#pragma once
// Asynchronous Lua jobs (YOXAPI_AsyncCallback): a chunk of Lua source posted to a
// context's queue and run there by the tick, whose result resumes a waiting coroutine.

#include <string>

#include "script/CYOXCoroutineRef.h"

class CYOXScriptHost;

namespace yox {

// Posts an entry named "Lua" to target's queue. When it runs, source is run in
// target's state for one result; the result as text (a string or number; "" for
// anything else or when the chunk fails) resumes coroutine when it is suspended.
void PostAsyncCallback(CYOXScriptHost& target, std::string source, CYOXCoroutineRef coroutine);

}  // namespace yox
