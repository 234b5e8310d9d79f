/*
 * Runs script network requests away from the engine thread and hands the results back to scripts.
 * send queues an owned request. A single worker thread, started by the constructor, takes requests
 * one at a time, runs a CYOXCurlTransfer for the request's kind and queues the response.
 * DeliverResponse pops one response and calls the script handler with it. Download starts a thread
 * per file, which posts progress and completion through the context's system bridge and can resume
 * a waiting coroutine. Stop sets m_bQuit, which ends the worker, aborts transfers through the
 * progress callback, and drops queued requests and undelivered responses.
 */
#include "services/CYOXCurl.h"

#include <curl/curl.h>

#include <lua.hpp>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/CYOXContext.h"
#include "common/YOXDebug.h"
#include "script/CYOXCallArg.h"
#include "script/CYOXCoroutineRef.h"
#include "script/CYOXScriptHost.h"
#include "services/CYOXServices.h"
#include "services/CYOXSystemBridge.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"

namespace {

// The Lua class names under which requests and responses are handed to scripts and later
// forgotten.
constexpr const char* kRequestClass = "_urlRequest";
constexpr const char* kResponseClass = "_urlResponse";

// libcurl's global set-up, once per process, before any thread uses it.
void InitCurlOnce() {
    // A thread-safe static initialiser, so curl_global_init runs exactly once however many clients
    // are constructed.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// These deleters release easy handles, header lists and files on every early return.
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Returning size*count tells libcurl every byte was taken; anything less would abort the transfer.
size_t WriteToString(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A short fwrite returns fewer bytes than offered, and libcurl then aborts with a write error.
size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
    return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

// Aborts a transfer once the client is stopping.
int AbortWhenQuitting(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Any non-zero return makes libcurl abort the transfer, so Stop does not wait for a long
    // transfer to finish on its own.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Certificates: the system's store unless the request names a file or a folder; peers
// and host names are always verified.
void SetCertificates(CURL* easy, const std::string& ca) {
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (ca.empty()) return;
    std::error_code ec;
    // The error_code overload does not throw. A path that does not exist counts as not a directory
    // and is passed as a CA file.
    if (std::filesystem::is_directory(ca, ec))
        curl_easy_setopt(easy, CURLOPT_CAPATH, ca.c_str());
    else
        curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
}

// Copies in 1 KiB pieces. Returns false when either file fails to open or a write comes up short.
bool CopyFile(const std::string& from, const std::string& to) {
    FilePtr in(std::fopen(from.c_str(), "rb"));
    if (!in) return false;
    FilePtr out(std::fopen(to.c_str(), "wb"));
    if (!out) return false;
    char piece[1024];
    size_t n;
    while ((n = std::fread(piece, 1, sizeof piece, in.get())) > 0)
        if (std::fwrite(piece, 1, n, out.get()) != n) return false;
    return true;
}

}  // namespace

// One transfer of the worker: the options every kind shares and the kinds themselves.
struct CYOXCurlTransfer {
    // The transfer borrows all three objects and lives only inside Perform on the worker thread.
    CYOXCurl& client;
    _urlRequest& request;
    _urlResponse& response;
    // curl_easy_init can return null; Run checks this before any kind uses the handle.
    EasyPtr easy{curl_easy_init()};
    // The header list is kept here because libcurl reads it until the perform call ends.
    SlistPtr headers;

    void Common(bool withHeaders) {
        CURL* e = easy.get();
        // The error buffer belongs to the client. It is cleared on every transfer so that Fail
        // reports only this transfer's text; only the worker uses it, one transfer at a time.
        client.m_errorBuffer[0] = '\0';
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, client.m_errorBuffer);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Timeouts are read when a transfer starts, so setTimeout affects later transfers only; a
        // value of 0 means no limit.
        curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(client.m_nTimeout.load()));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT,
                         static_cast<long>(client.m_nConnectTimeout.load()));
        // libcurl calls the progress function only when NOPROGRESS is off.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &AbortWhenQuitting);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &client.m_bQuit);
        // Redirects stay on HTTP(S) and end.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 20L);
        if (withHeaders && !request.headers.empty()) {
            curl_slist* list = nullptr;
            for (const std::string& line : request.headers) {
                // If an append fails, the headers built so far are kept instead of the whole list
                // being lost.
                curl_slist* next = curl_slist_append(list, line.c_str());
                if (!next) break;
                list = next;
            }
            headers.reset(list);
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
        }
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    }

    // Prefers libcurl's detailed error text over the generic message. Returning false lets callers
    // write return Fail(...).
    bool Fail(const char* fallback) {
        response.error = client.m_errorBuffer[0] ? client.m_errorBuffer : fallback;
        return false;
    }

    long ResponseCode() {
        long code = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    // Performs an HTTP transfer whose success is code 200; traces the outcome (and the
    // URL) with okTrace, or failTrace when one is given.
    bool PerformHttp(const char* okTrace, const char* failTrace) {
        // A completed transfer with code 404 sets the error to "HTTP response code 404" and
        // returns false. A Get traces "Get Post fail!", while a Post, which has no fail trace,
        // traces nothing.
        SetCertificates(easy.get(), request.ca);
        const CURLcode rc = curl_easy_perform(easy.get());
        if (rc != CURLE_OK) return Fail(curl_easy_strerror(rc));
        response.nResponseCode = static_cast<int>(ResponseCode());
        const bool ok = response.nResponseCode == 200;
        if (const char* trace = ok ? okTrace : failTrace) {
            client.Trace(trace);
            client.Trace(request.url);
        }
        if (!ok) response.error = "HTTP response code " + std::to_string(response.nResponseCode);
        return ok;
    }

    // GET into memory or into an open file; success only with code 200.
    bool Get(FILE* file) {
        Common(true);
        CURL* e = easy.get();
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        if (file) {
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteToFile);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, file);
        } else {
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteToString);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, &response.body);
        }
        return PerformHttp("Get Post ok!", "Get Post fail!");
    }

    bool Post() {
        Common(true);
        CURL* e = easy.get();
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteToString);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &response.body);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.data.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(std::strlen(request.data.c_str())));
        return PerformHttp("Post ok!", nullptr);
    }

    bool GetIntoFile() {
        // "wb+" truncates an existing file. FilePtr closes it when Get returns, so the file is
        // complete before the response is queued.
        FilePtr file(std::fopen(request.strFtpDownloadAsFile.c_str(), "wb+"));
        if (!file) {
            response.error = "cannot open " + request.strFtpDownloadAsFile;
            return false;
        }
        return Get(file.get());
    }

    // Returning 0 at end of file tells libcurl the upload is complete.
    static size_t ReadChunk(char* buffer, size_t size, size_t count, void* user) {
        const size_t n = std::fread(buffer, size, count, static_cast<FILE*>(user));
        std::fprintf(stderr, "*** We read %d bytes from file\n", static_cast<int>(n * size));
        return n * size;
    }

    bool Upload() {
        const std::string& path = request.strFtpUploadLocalFile;
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        // Both the size lookup and the open must succeed. reason uses whichever of the two failed.
        FilePtr file(ec ? nullptr : std::fopen(path.c_str(), "rb"));
        if (!file) {
            const std::string reason = ec ? ec.message() : std::strerror(errno);
            std::printf("Couldnt open '%s': %s\n", path.c_str(), reason.c_str());
            std::fflush(stdout);
            response.error = "cannot open " + path + ": " + reason;
            return false;
        }
        std::printf("Local file size: %" PRIu64 " bytes.\n", static_cast<uint64_t>(size));
        std::fflush(stdout);
        Common(false);
        CURL* e = easy.get();
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, &ReadChunk);
        curl_easy_setopt(e, CURLOPT_READDATA, file.get());
        // Tells libcurl the upload size in advance.
        curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        SetCertificates(e, request.ca);
        // The rename after the upload, when the script names both sides of it.
        SlistPtr commands;
        // POSTQUOTE commands run after the upload, so the server renames strFtpUploadAsFile to
        // strFtpRenameToFile.
        if (!request.strFtpUploadAsFile.empty() && !request.strFtpRenameToFile.empty()) {
            curl_slist* list =
                curl_slist_append(nullptr, ("RNFR " + request.strFtpUploadAsFile).c_str());
            // commands owns the list from the first append, so the list is freed even when the
            // second append fails; in that case no rename is requested.
            if (list) commands.reset(list);
            if (list && curl_slist_append(list, ("RNTO " + request.strFtpRenameToFile).c_str()))
                curl_easy_setopt(e, CURLOPT_POSTQUOTE, list);
        }
        const CURLcode rc = curl_easy_perform(e);
        return rc == CURLE_OK || Fail(curl_easy_strerror(rc));
    }

    // The file is opened lazily on the first data. With FAILONERROR, a failed request never
    // creates or truncates the local file.
    struct DownloadTarget {
        const std::string* path;
        FILE* file = nullptr;
        bool failed = false;
        size_t written = 0;
    };

    static size_t WriteDownload(char* data, size_t size, size_t count, void* user) {
        auto* target = static_cast<DownloadTarget*>(user);
        if (!target->file) {
            target->file = std::fopen(target->path->c_str(), "wb");
            // Returning 0 aborts the transfer with a write error. failed tells this local failure
            // apart from a network one.
            if (!target->file) {
                target->failed = true;
                return 0;
            }
        }
        const size_t n = std::fwrite(data, size, count, target->file) * size;
        target->written += n;
        return n;
    }

    bool Download() {
        Common(false);
        CURL* e = easy.get();
        DownloadTarget target{&request.strFtpDownloadAsFile};
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        // An HTTP error page is not the file asked for.
        curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteDownload);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &target);
        SetCertificates(e, request.ca);
        const CURLcode rc = curl_easy_perform(e);
        // The file is closed before the copy so that every byte is flushed.
        if (target.file) std::fclose(target.file);
        if (rc != CURLE_OK) {
            std::fprintf(stderr, "curl told us %d\n", static_cast<int>(rc));
            if (target.failed) response.error = "cannot open " + request.strFtpDownloadAsFile;
            return target.failed ? false : Fail(curl_easy_strerror(rc));
        }
        const std::string& copy = request.strFtpDownloadRenameFile;
        // Copies only when bytes arrived and a distinct copy name is given. A zero-byte download
        // still succeeds without a copy.
        if (target.written > 0 && !copy.empty() && copy != request.strFtpDownloadAsFile &&
            !CopyFile(request.strFtpDownloadAsFile, copy)) {
            response.error = "cannot copy the download to " + copy;
            return false;
        }
        return true;
    }

    bool PostFile() {
        Common(true);
        CURL* e = easy.get();
        curl_mime* form = curl_mime_init(e);
        // The form must outlive curl_easy_perform because libcurl reads it during the transfer;
        // the guard frees it when PostFile returns.
        std::unique_ptr<curl_mime, void (*)(curl_mime*)> formGuard(form, curl_mime_free);
        curl_mimepart* file = curl_mime_addpart(form);
        CURLcode rc = curl_mime_name(file, "file");
        if (rc == CURLE_OK) rc = curl_mime_filedata(file, request.strFtpUploadLocalFile.c_str());
        // Each step runs only when the previous one succeeded, so the check below tests both rc
        // and submit.
        curl_mimepart* submit = rc == CURLE_OK ? curl_mime_addpart(form) : nullptr;
        if (submit) rc = curl_mime_name(submit, "submit");
        if (submit && rc == CURLE_OK) rc = curl_mime_data(submit, "upload", CURL_ZERO_TERMINATED);
        if (rc != CURLE_OK || !submit) {
            std::fprintf(stderr, "curl_formadd[%d] error./n", static_cast<int>(rc));
            return Fail(curl_easy_strerror(rc));
        }
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteToString);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &response.body);
        SetCertificates(e, request.ca);
        rc = curl_easy_setopt(e, CURLOPT_MIMEPOST, form);
        if (rc != CURLE_OK) {
            std::fprintf(stderr, "curl_easy_setopt[%d] error./n", static_cast<int>(rc));
            return Fail(curl_easy_strerror(rc));
        }
        rc = curl_easy_perform(e);
        if (rc != CURLE_OK) {
            std::fprintf(stderr, "curl_easy_perform[%d] error./n", static_cast<int>(rc));
            return Fail(curl_easy_strerror(rc));
        }
        // Success here means the transfer completed, whatever the HTTP status; the code is
        // reported as 0.
        response.nResponseCode = 0;
        return true;
    }

    bool Run() {
        const int kind = request.nRequestType;
        // A kind outside the known range counts as success, with an empty response.
        if (kind < eRequestGet || kind > eRequestPostFile) return true;  // nothing to do
        if (!easy) {
            std::fprintf(stderr, "curl_easy_init() error./n");
            response.error = "curl_easy_init failed";
            return false;
        }
        switch (kind) {
            case eRequestGet:
                return Get(nullptr);
            case eRequestPost:
                return Post();
            case eRequestPostGetFile:
                return GetIntoFile();
            case eRequestUploadFile:
                return Upload();
            case eRequestDownloadFile:
                return Download();
            case eRequestPostFile:
                return PostFile();
            default:
                return true;
        }
    }
};

// ---- Client.

CYOXCurl* CYOXCurl::Instance() {
    // Null when no context is current on the calling thread.
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? &context->GetServices().GetCurl() : nullptr;
}

CYOXCurl::CYOXCurl(CYOXContext& context) : m_context(context) {
    // Global set-up comes before the worker starts, so it precedes any easy handle.
    InitCurlOnce();
    m_worker = std::thread([this] { WorkerMain(); });
}

CYOXCurl::~CYOXCurl() {
    Stop();
}

void CYOXCurl::Trace(const std::string& text) const {
    if (m_bTrace.load()) yox::DebugOutput(text + "\n");
}

void CYOXCurl::send(_urlRequest* request) {
    if (!request) return;
    // Ownership is taken at once, so a request dropped while quitting is freed here.
    std::unique_ptr<_urlRequest> owned(request);
    if (Quitting()) return;
    owned->context = &m_context;
    YOXCoreCfg& cfg = m_context.GetCfg();
    // The trace flag follows the IsDebuging setting as of the latest send, with false as the
    // default.
    m_bTrace = cfg.Ref("IsDebuging") >= 0 && cfg.GetBool("IsDebuging", nullptr, nullptr, false);
    {
        std::lock_guard<std::mutex> lock(m_requestLock);
        m_requests.push_back(std::move(owned));
    }
    DebugTrace("curl send enter need_quit %s.", Quitting() ? "true" : "false");
    // Notifies after unlocking, so the woken worker can take the lock immediately.
    m_wake.notify_one();
}

void CYOXCurl::setTimeout(int seconds) {
    // Negative values are clamped to 0, which libcurl reads as no limit.
    m_nTimeout = seconds < 0 ? 0 : seconds;
}

void CYOXCurl::setConnectTimeout(int seconds) {
    m_nConnectTimeout = seconds < 0 ? 0 : seconds;
}

void CYOXCurl::Pause() {
    // Set under the request lock so the worker's wait predicate sees it. A transfer already
    // running continues to the end.
    std::lock_guard<std::mutex> lock(m_requestLock);
    m_bPaused = true;
}

void CYOXCurl::Resume() {
    {
        std::lock_guard<std::mutex> lock(m_requestLock);
        m_bPaused = false;
    }
    // Wakes the worker so it does not sit out the rest of its 100 ms wait.
    m_wake.notify_one();
}

bool CYOXCurl::IsPaused() const {
    std::lock_guard<std::mutex> lock(m_requestLock);
    return m_bPaused;
}

size_t CYOXCurl::GetPendingRequestCount() const {
    std::lock_guard<std::mutex> lock(m_requestLock);
    return m_requests.size();
}

size_t CYOXCurl::GetResponseCount() const {
    std::lock_guard<std::mutex> lock(m_responseLock);
    return m_responses.size();
}

void CYOXCurl::WorkerMain() {
    {
        std::unique_lock<std::mutex> lock(m_requestLock);
        // A start-up delay that only Stop cuts short. Requests sent meanwhile stay queued.
        m_wake.wait_for(lock, std::chrono::milliseconds(m_nStartDelay.load()),
                        [this] { return Quitting(); });
    }
    Trace("curl NetWorkProc enter");
    for (;;) {
        std::unique_ptr<_urlRequest> request;
        {
            std::unique_lock<std::mutex> lock(m_requestLock);
            // A wake-up or 100 ms, then at most one request.
            m_wake.wait_for(lock, std::chrono::milliseconds(100),
                            [this] { return Quitting() || (!m_bPaused && !m_requests.empty()); });
            // Quitting takes priority over pausing, and queued requests are dropped without
            // running.
            if (Quitting()) {
                Trace("NetWorkProc need_quit");
                m_requests.clear();
                break;
            }
            if (m_bPaused) {
                Trace("NetWorkProc need_pause");
                // While paused, the loop keeps waking every 100 ms to check again.
                continue;
            }
            if (m_requests.empty()) continue;
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        auto response = std::make_unique<_urlResponse>();
        Trace(request->url);
        // The transfer runs without holding either lock, so send and DeliverResponse are never
        // blocked by the network.
        Perform(*request, *response);
        // The response owns its request, so DeliverResponse can read func and forget both objects
        // together.
        response->request = std::move(request);
        {
            std::lock_guard<std::mutex> lock(m_responseLock);
            m_responses.push_back(std::move(response));
        }
        Trace("NetWorkProc rm_ResponseList.push_back");
    }
    Trace("curl NetWorkProc exit");
}

void CYOXCurl::Perform(_urlRequest& request, _urlResponse& response) {
    CYOXCurlTransfer transfer{*this, request, response};
    response.IsSuccess = transfer.Run() ? 1 : 0;
}

void CYOXCurl::DeliverResponse() {
    // Delivers at most one response per call, in arrival order.
    std::unique_ptr<_urlResponse> response;
    {
        std::lock_guard<std::mutex> lock(m_responseLock);
        if (m_responses.empty()) return;
        response = std::move(m_responses.front());
        m_responses.pop_front();
    }
    _urlRequest* request = response->request.get();
    const bool named = !request->func.empty();
    // A named handler answers only in its own context.
    if (named && CYOXContext::GetCurrent() != &m_context) return;
    CYOXScriptHost* host = m_context.FindScriptHost();
    if (!host) host = CYOXScriptHost::ForContext(&m_context);
    if (!host) return;
    // Requests without a handler name go to kDefaultHandler.
    const char* handler = named ? request->func.c_str() : kDefaultHandler;
    const CYOXCallArg args[] = {CYOXCallArg::Object(response.get(), kResponseClass)};
    host->CallFunction(handler, nullptr, args);
    // Neither object outlives the call: scripts that kept one get a Lua error.
    host->ForgetObject(response.get(), kResponseClass);
    host->ForgetObject(request, kRequestClass);
}

// ---- Downloads.

struct CYOXCurl::DownloadTask {
    std::string url, file, notifyName;
    int kind = 0;
    std::shared_ptr<CYOXCoroutineRef> coroutine;
    std::thread thread;
    // Set last by the download thread. Until then ReapDownloads(false) leaves the task alone.
    std::atomic<bool> done{false};
    // The expected size, filled in by the progress callback; it stays 0 while the size is unknown.
    curl_off_t total = 0;
    // Valid only while the transfer runs; the write callback uses it.
    FILE* out = nullptr;
    CYOXSystemBridge* bridge = nullptr;  // taken on the engine thread
};

bool CYOXCurl::Download(const std::string& url, const std::string& file,
                        const std::string& notifyName, std::unique_ptr<CYOXCoroutineRef> coroutine,
                        int kind) {
    if (Quitting()) return false;
    // Joins finished download threads first, so the list holds only running or unreaped tasks.
    ReapDownloads(false);
    auto task = std::make_unique<DownloadTask>();
    task->url = url;
    task->file = file;
    task->notifyName = notifyName;
    task->kind = kind;
    task->bridge = &m_context.GetSystemBridge();
    // An empty coroutine reference is dropped, so completion resumes nothing.
    if (coroutine && !coroutine->IsEmpty()) task->coroutine = std::move(coroutine);
    DownloadTask* raw = task.get();
    // The lock is held until thread is assigned. Otherwise a concurrent ReapDownloads could erase
    // the task before it has a thread to join.
    std::lock_guard<std::mutex> lock(m_downloadLock);
    m_downloads.push_back(std::move(task));
    raw->thread = std::thread([this, raw] { RunDownload(*raw); });
    return true;
}

void CYOXCurl::RunDownload(DownloadTask& task) {
    CYOXSystemBridge& bridge = *task.bridge;
    bool ok = false;
    // If the file or the handle fails, ok stays false and "error" is posted.
    FilePtr out(std::fopen(task.file.c_str(), "wb"));
    EasyPtr easy(out ? curl_easy_init() : nullptr);
    if (easy) {
        task.out = out.get();
        CURL* e = easy.get();
        // One context serves both callbacks. The unary + turns each captureless lambda into the
        // plain function pointer libcurl's C interface takes.
        struct Context {
            DownloadTask* task;
            CYOXSystemBridge* bridge;
            const std::atomic<bool>* quit;
        } ctx{&task, &bridge, &m_bQuit};
        curl_easy_setopt(e, CURLOPT_URL, task.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_nConnectTimeout.load()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(m_nTimeout.load()));
        SetCertificates(e, std::string());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(
            e, CURLOPT_XFERINFOFUNCTION,
            +[](void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) -> int {
                auto* c = static_cast<Context*>(user);
                if (total > 0) c->task->total = total;
                return c->quit->load() ? 1 : 0;
            });
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &ctx);
        curl_easy_setopt(
            e, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
                auto* c = static_cast<Context*>(user);
                const size_t n = std::fwrite(data, size, count, c->task->out) * size;
                char text[96];
                // A progress notice goes out for every chunk written, for example {"total":5000,
                // "current":1024}, with current read from the file position.
                std::snprintf(text, sizeof text, "{\"total\":%ld, \"current\":%ld}",
                              static_cast<long>(c->task->total),
                              static_cast<long>(std::ftell(c->task->out)));
                c->bridge->PostNotify(c->task->notifyName, text, c->task->kind);
                return n;
            });
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &ctx);
        ok = curl_easy_perform(e) == CURLE_OK;
    }
    // The file is closed before completion is posted, so a script that hears "ok" finds the whole
    // file.
    out.reset();
    task.out = nullptr;
    // While quitting, no completion notification is posted.
    if (!Quitting()) {
        CYOXNotifyCallback callback;
        if (task.coroutine) {
            callback.context = &m_context;
            // The coroutine travels with the notification; the engine thread resumes and
            // releases it.
            callback.function = [coroutine = std::move(task.coroutine)](std::string_view,
                                                                        std::string_view data) {
                // The coroutine resumes only while still suspended, with the notification data as
                // its one value. It is released in either case.
                if (coroutine->IsSuspended()) {
                    const std::string value(data);
                    coroutine->Resume([&value](lua_State* co) {
                        lua_pushlstring(co, value.data(), value.size());
                        return 1;
                    });
                }
                coroutine->Release();
            };
        }
        bridge.PostNotify(task.notifyName, ok ? "ok" : "error", task.kind, std::move(callback));
    }
    // Set after the thread's last use of the task, so joining and erasing it afterwards is sound.
    task.done = true;
}

void CYOXCurl::ReapDownloads(bool all) {
    std::lock_guard<std::mutex> lock(m_downloadLock);
    for (auto it = m_downloads.begin(); it != m_downloads.end();) {
        // With all set, running downloads are joined too; they end soon because m_bQuit makes
        // their progress callbacks abort.
        if (all || (*it)->done.load()) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = m_downloads.erase(it);
        } else {
            ++it;
        }
    }
}

void CYOXCurl::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_requestLock);
        // The flag is set under the request lock so the worker's wait predicate cannot miss it.
        m_bQuit = true;
    }
    m_wake.notify_all();
    // Joins the worker, then the downloads, and only then drops the undelivered responses. A
    // second call finds nothing left to join.
    if (m_worker.joinable()) m_worker.join();
    ReapDownloads(true);
    std::lock_guard<std::mutex> lock(m_responseLock);
    m_responses.clear();
}
