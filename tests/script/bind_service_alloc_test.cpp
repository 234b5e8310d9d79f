// IYOXAlloc from scripts, and as the buffer of YOXAPI_CallSystemAPI.

#include <gtest/gtest.h>

#include <string>

#include "script/bind_service_helpers.h"
#include "services/CYOXSystemBridge.h"

namespace {

using svctest::ServiceFixture;

using ScriptAlloc = ServiceFixture;

// set copies the given length, or the whole text when the length is left out, and keeps embedded
// zero bytes: 'ab\0cd' with length 5 stays 5 bytes, and 'hello world' with length 5 keeps 'hello'.
// grow(100) answers the content and leaves the size at 3. Both set with length 0 and release empty
// the buffer.
TEST_F(ScriptAlloc, SetBufSizeGrowRelease) {
    const auto run =
        Try("local a = IYOXAlloc:new_local()\n"
            "local r = {a:size(), #a:buf()}\n"
            "a:set('ab\\0cd', 5) r[#r + 1] = a:size() r[#r + 1] = (a:buf() == 'ab\\0cd')\n"
            "a:set('hello world', 5) r[#r + 1] = a:buf()\n"
            "a:set('xyz') r[#r + 1] = a:buf()\n"
            "r[#r + 1] = a:grow(100) r[#r + 1] = a:size()\n"
            "a:set('', 0) r[#r + 1] = a:size()\n"
            "a:set('abc') a:release() r[#r + 1] = a:size()\n"
            "for i = 1, #r do r[i] = tostring(r[i]) end return table.concat(r, ' ')");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "0 0 5 true hello xyz xyz 3 0 0");
}

TEST_F(ScriptAlloc, LengthsAreCheckedAndDestroyFrees) {
    // A length beyond the text or below 0, or a source that is not a string, raises an error; for
    // 'abc' the message names the allowed range 0..3.
    for (const char* code :
         {"IYOXAlloc:new_local():set('abc', 4)", "IYOXAlloc:new_local():set('abc', -2)",
          "IYOXAlloc:new_local():set(nil, 0)", "IYOXAlloc:new_local():set({}, 0)"}) {
        const auto run = Try(code);
        EXPECT_FALSE(run.ok) << code;
    }
    EXPECT_NE(Try("IYOXAlloc:new_local():set('abc', 4)").error.find("outside 0..3"),
              std::string::npos);
    // A store made with new is freed by the script through destroy or delete; any use after
    // destroy, including a second destroy, raises an error.
    EXPECT_TRUE(Try("local a = IYOXAlloc:new() a:set('x') a:destroy()").ok);
    EXPECT_FALSE(Try("local a = IYOXAlloc:new() a:destroy() a:size()").ok);
    EXPECT_FALSE(Try("local a = IYOXAlloc:new() a:destroy() a:destroy()").ok);
    EXPECT_TRUE(Try("local a = IYOXAlloc:new() a:delete()").ok);
}

// A system API reads its input from the caller's buffer and writes its answer there.
TEST_F(ScriptAlloc, BufferOfSystemAPIs) {
    CYOXSystemBridge& bridge = context->GetSystemBridge();
    // echo wraps the buffer's incoming text and the argument and ends with a zero byte, while
    // silent empties the buffer.
    bridge.RegisterSystemAPI("echo", [](std::string_view argument, std::string& buffer) {
        buffer = "in[" + buffer + "] arg[" + std::string(argument) + "]";
        buffer += '\0';
    });
    bridge.RegisterSystemAPI("silent",
                             [](std::string_view, std::string& buffer) { buffer.clear(); });
    // The answer is the buffer's content after the call, embedded zeros included, or nil when that
    // content is empty or the API name is unknown. Without a buffer argument the API starts from
    // an empty one. The IYOXAlloc passed in ends up empty here.
    const auto run =
        Try("local a = IYOXAlloc:new_local() a:set('opts')\n"
            "local answer = YOXAPI_CallSystemAPI('echo', 'x\\0y', a)\n"
            "local shared = YOXAPI_CallSystemAPI('echo', 'z')\n"
            "local none = YOXAPI_CallSystemAPI('silent', '', a)\n"
            "local missing = YOXAPI_CallSystemAPI('nothing', '', a)\n"
            "return (answer == 'in[opts] arg[x\\0y]\\0') and (shared == 'in[] arg[z]\\0') and "
            "none == nil and missing == nil and a:size() == 0");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "true");
    // The buffer argument must be an IYOXAlloc; another user type or a number raises an error.
    EXPECT_FALSE(Try("YOXAPI_CallSystemAPI('echo', '', YOXGetCfg())").ok);
    EXPECT_FALSE(Try("YOXAPI_CallSystemAPI('echo', '', 5)").ok);
}

}  // namespace
