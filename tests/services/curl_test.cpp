// The HTTP client against real servers on 127.0.0.1 (started by the tests): every request
// kind, failures delivered to the script, TLS verification, one answer per tick, pause,
// and shut-down with transfers under way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <thread>

#include "common/CYOXContext.h"
#include "script/CYOXScriptHost.h"
#include "services/CYOXCurl.h"
#include "services/CYOXServices.h"
#include "services/net_test_helpers.h"

namespace {

namespace fs = std::filesystem;

// Handlers record every answer as a Lua table in the global list `got`.
const char kScript[] = R"(
got = {}
local function record(tag, r)
    local q = r:getRequest()
    got[#got + 1] = {via = tag, ok = r.IsSuccess, code = r.nResponseCode,
                     body = r:getResponseData(), err = r:getError(), tag = q.tag}
end
function OnAnswer(r) record("OnAnswer", r) end
function xxxURLResponeFunc(r) record("default", r) end
)";

struct Answer {
    std::string via;
    int ok = -1;
    int code = 0;
    std::string body, err, tag;
};

class CurlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = CYOXContext::Create();
        previous = CYOXContext::SetCurrent(ctx);
        host = ctx->GetScriptHost();
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(host->RunBuffer(kScript, sizeof kScript - 1));
        curl = &ctx->GetServices().GetCurl();
        curl->SetStartDelay(0);
        dir = fs::temp_directory_path() /
              ("yox_curl_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (ctx) CYOXContext::Free(ctx);
        CYOXContext::SetCurrent(previous);
        fs::remove_all(dir);
    }

    _urlRequest* Request(int kind, const std::string& url, const std::string& tag) {
        auto* r = new _urlRequest;
        r->nRequestType = kind;
        r->url = url;
        r->tag = tag;
        r->func = "OnAnswer";
        return r;
    }

    int AnswerCount() {
        lua_State* L = host->GetState();
        lua_getglobal(L, "got");
        const int n = static_cast<int>(lua_objlen(L, -1));
        lua_pop(L, 1);
        return n;
    }

    Answer Get(int index) {
        lua_State* L = host->GetState();
        Answer a;
        lua_getglobal(L, "got");
        lua_rawgeti(L, -1, index);
        auto field = [&](const char* name) -> std::string {
            lua_getfield(L, -1, name);
            size_t n = 0;
            const char* s = lua_tolstring(L, -1, &n);
            std::string v = s ? std::string(s, n) : std::string();
            lua_pop(L, 1);
            return v;
        };
        a.via = field("via");
        a.ok = std::atoi(field("ok").c_str());
        a.code = std::atoi(field("code").c_str());
        a.body = field("body");
        a.err = field("err");
        a.tag = field("tag");
        lua_pop(L, 2);
        return a;
    }

    // Runs the tick step until count answers were delivered (at most 20 s).
    bool WaitAnswers(int count) {
        for (int i = 0; i < 2000 && AnswerCount() < count; ++i) {
            curl->DeliverResponse();
            if (AnswerCount() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return AnswerCount() >= count;
    }

    Answer SendAndWait(_urlRequest* request) {
        const int before = AnswerCount();
        curl->send(request);
        EXPECT_TRUE(WaitAnswers(before + 1));
        return Get(before + 1);
    }

    CYOXContext* ctx = nullptr;
    CYOXContext* previous = nullptr;
    CYOXScriptHost* host = nullptr;
    CYOXCurl* curl = nullptr;
    fs::path dir;
};

TEST_F(CurlTest, GetAnswersAndFailures) {
    TestServer server("http");
    ASSERT_NE(server.Port(), 0);
    struct Case {
        const char* path;
        int ok, code;
        const char* body;
    };
    const Case cases[] = {
        {"/hello", 1, 200, "hello"},
        {"/missing", 0, 404, "nothing here"},
        {"/redirect", 1, 200, "hello"},
    };
    for (const Case& c : cases) {
        const Answer a = SendAndWait(Request(eRequestGet, server.Url("http", c.path), c.path));
        EXPECT_EQ(a.via, "OnAnswer");
        EXPECT_EQ(a.tag, c.path);
        EXPECT_EQ(a.ok, c.ok) << c.path;
        EXPECT_EQ(a.code, c.code) << c.path;
        EXPECT_EQ(a.body, c.body) << c.path;
    }
}

TEST_F(CurlTest, RefusedConnectionIsAFailureWithText) {
    const int port = UnusedPort();
    ASSERT_NE(port, 0);
    for (int kind : {eRequestGet, eRequestPost, eRequestDownloadFile, eRequestPostFile}) {
        _urlRequest* r =
            Request(kind, "http://127.0.0.1:" + std::to_string(port) + "/x", "refused");
        r->strFtpDownloadAsFile = (dir / "never").string();
        r->strFtpUploadLocalFile = (dir / "never").string();
        const Answer a = SendAndWait(r);
        EXPECT_EQ(a.ok, 0) << kind;
        EXPECT_FALSE(a.err.empty()) << kind;
    }
    EXPECT_FALSE(fs::exists(dir / "never"));
}

TEST_F(CurlTest, DefaultHandlerAndUnknownKind) {
    _urlRequest* r = Request(eRequestUnknow, "", "nothing");
    r->func.clear();
    const Answer a = SendAndWait(r);
    EXPECT_EQ(a.via, "default");
    EXPECT_EQ(a.ok, 1);
    EXPECT_EQ(a.code, -1);
    EXPECT_EQ(a.tag, "nothing");
}

TEST_F(CurlTest, PostWithHeaders) {
    TestServer server("http");
    ASSERT_NE(server.Port(), 0);
    _urlRequest* post = Request(eRequestPost, server.Url("http", "/echo"), "post");
    post->data = "a=1&b=two";
    Answer a = SendAndWait(post);
    EXPECT_EQ(a.ok, 1);
    EXPECT_EQ(a.code, 200);
    EXPECT_EQ(a.body, "a=1&b=two");
    _urlRequest* get = Request(eRequestGet, server.Url("http", "/headers"), "headers");
    get->addHeader("X-Test: yes");
    a = SendAndWait(get);
    EXPECT_EQ(a.body, "yes");
}

TEST_F(CurlTest, GetIntoFileAndDownloadWithCopy) {
    TestServer server("http");
    ASSERT_NE(server.Port(), 0);
    const std::string file = (dir / "hello.txt").string();
    _urlRequest* r = Request(eRequestPostGetFile, server.Url("http", "/hello"), "file");
    r->strFtpDownloadAsFile = file;
    Answer a = SendAndWait(r);
    EXPECT_EQ(a.ok, 1);
    EXPECT_EQ(a.code, 200);
    EXPECT_EQ(ReadWholeFile(file), "hello");
    // A file that cannot be created is a failure.
    r = Request(eRequestPostGetFile, server.Url("http", "/hello"), "nofile");
    r->strFtpDownloadAsFile = (dir / "no" / "such" / "dir").string();
    a = SendAndWait(r);
    EXPECT_EQ(a.ok, 0);
    EXPECT_FALSE(a.err.empty());

    const std::string big = (dir / "big.bin").string();
    const std::string copy = (dir / "copy.bin").string();
    r = Request(eRequestDownloadFile, server.Url("http", "/big"), "download");
    r->strFtpDownloadAsFile = big;
    r->strFtpDownloadRenameFile = copy;
    a = SendAndWait(r);
    EXPECT_EQ(a.ok, 1);
    EXPECT_EQ(a.code, -1);
    EXPECT_EQ(ReadWholeFile(big).size(), 256u * 400u);
    EXPECT_EQ(ReadWholeFile(copy), ReadWholeFile(big));
    // A missing file on the server is a failure, not an error page saved as the file.
    r = Request(eRequestDownloadFile, server.Url("http", "/missing"), "missing");
    r->strFtpDownloadAsFile = (dir / "missing.bin").string();
    a = SendAndWait(r);
    EXPECT_EQ(a.ok, 0);
    EXPECT_FALSE(fs::exists(dir / "missing.bin"));
}

TEST_F(CurlTest, MultipartFilePost) {
    TestServer server("http");
    ASSERT_NE(server.Port(), 0);
    const std::string local = (dir / "note.txt").string();
    std::ofstream(local) << "file body";
    _urlRequest* r = Request(eRequestPostFile, server.Url("http", "/form"), "form");
    r->strFtpUploadLocalFile = local;
    const Answer a = SendAndWait(r);
    EXPECT_EQ(a.ok, 1);
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.body, "note.txt|upload|file body");
}

TEST_F(CurlTest, FtpUploadWithRename) {
    const fs::path root = dir / "ftp";
    fs::create_directories(root);
    TestServer server("ftp", {root.string()});
    ASSERT_NE(server.Port(), 0);
    const std::string local = (dir / "up.txt").string();
    std::ofstream(local) << "uploaded bytes";
    _urlRequest* r = Request(
        eRequestUploadFile,
        "ftp://yox:yox@127.0.0.1:" + std::to_string(server.Port()) + "/incoming.tmp", "upload");
    r->strFtpUploadLocalFile = local;
    r->strFtpUploadAsFile = "incoming.tmp";
    r->strFtpRenameToFile = "final.txt";
    Answer a = SendAndWait(r);
    EXPECT_EQ(a.ok, 1) << a.err;
    EXPECT_EQ(a.code, -1);
    EXPECT_EQ(ReadWholeFile((root / "final.txt").string()), "uploaded bytes");
    EXPECT_FALSE(fs::exists(root / "incoming.tmp"));
    // A local file that does not exist fails before any transfer.
    r = Request(eRequestUploadFile, "ftp://yox:yox@127.0.0.1:1/x", "nolocal");
    r->strFtpUploadLocalFile = (dir / "absent.txt").string();
    a = SendAndWait(r);
    EXPECT_EQ(a.ok, 0);
    EXPECT_NE(a.err.find("absent.txt"), std::string::npos);
}

TEST_F(CurlTest, HttpsVerifiesThePeer) {
    std::string cert, key;
    ASSERT_TRUE(MakeSelfSignedCertificate(dir.string(), cert, key));
    TestServer server("https", {cert, key});
    ASSERT_NE(server.Port(), 0);
    // Empty ca: the system's store, which does not know this certificate.
    Answer a = SendAndWait(Request(eRequestGet, server.Url("https", "/hello"), "system"));
    EXPECT_EQ(a.ok, 0);
    EXPECT_FALSE(a.err.empty());
    // The certificate as CA file.
    _urlRequest* r = Request(eRequestGet, server.Url("https", "/hello"), "cafile");
    r->ca = cert;
    a = SendAndWait(r);
    EXPECT_EQ(a.ok, 1) << a.err;
    EXPECT_EQ(a.body, "hello");
    // A CA folder (hashed names, as openssl rehash makes them).
    const fs::path cadir = dir / "ca";
    fs::create_directories(cadir);
    fs::copy_file(cert, cadir / "test.pem");
    ASSERT_EQ(std::system(("openssl rehash '" + cadir.string() + "' >/dev/null 2>&1").c_str()), 0);
    r = Request(eRequestGet, server.Url("https", "/hello"), "cadir");
    r->ca = cadir.string();
    a = SendAndWait(r);
    EXPECT_EQ(a.ok, 1) << a.err;
}

TEST_F(CurlTest, OneAnswerPerTickInOrder) {
    TestServer server("http");
    ASSERT_NE(server.Port(), 0);
    curl->send(Request(eRequestGet, server.Url("http", "/hello"), "first"));
    curl->send(Request(eRequestGet, server.Url("http", "/hello"), "second"));
    for (int i = 0; i < 2000 && curl->GetResponseCount() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(curl->GetResponseCount(), 2u);
    curl->DeliverResponse();
    EXPECT_EQ(AnswerCount(), 1);
    curl->DeliverResponse();
    EXPECT_EQ(AnswerCount(), 2);
    EXPECT_EQ(Get(1).tag, "first");
    EXPECT_EQ(Get(2).tag, "second");
}

TEST_F(CurlTest, PausedClientKeepsRequestsQueued) {
    TestServer server("http");
    ASSERT_NE(server.Port(), 0);
    curl->Pause();
    curl->send(Request(eRequestGet, server.Url("http", "/hello"), "a"));
    curl->send(Request(eRequestGet, server.Url("http", "/missing"), "b"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(curl->GetPendingRequestCount(), 2u);
    EXPECT_EQ(curl->GetResponseCount(), 0u);
    curl->Resume();
    ASSERT_TRUE(WaitAnswers(2));
    EXPECT_EQ(Get(1).tag, "a");
    EXPECT_EQ(Get(2).tag, "b");
    EXPECT_EQ(Get(2).code, 404);
}

TEST_F(CurlTest, NamedHandlerOfAnotherContextIsDropped) {
    curl->send(Request(eRequestUnknow, "", "elsewhere"));
    for (int i = 0; i < 2000 && curl->GetResponseCount() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(curl->GetResponseCount(), 1u);
    CYOXContext::SetCurrent(nullptr);
    curl->DeliverResponse();
    CYOXContext::SetCurrent(ctx);
    EXPECT_EQ(curl->GetResponseCount(), 0u);
    EXPECT_EQ(AnswerCount(), 0);
}

TEST_F(CurlTest, ShutDownAbortsTransfersAndJoins) {
    TestServer server("http");
    ASSERT_NE(server.Port(), 0);
    // A transfer that would take 30 s, one queued behind it and an answer not delivered.
    curl->send(Request(eRequestUnknow, "", "answered"));
    for (int i = 0; i < 2000 && curl->GetResponseCount() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    curl->send(Request(eRequestGet, server.Url("http", "/hang"), "hang"));
    curl->send(Request(eRequestGet, server.Url("http", "/hello"), "queued"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    CYOXContext::Free(ctx);
    ctx = nullptr;
    // Freed long before the hanging transfer could have ended on its own.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
