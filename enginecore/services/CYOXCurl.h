#pragma once
// CYOXCurl: the HTTP and FTP client of one engine context. Scripts fill a _urlRequest and
// `send` it; one worker thread performs the requests in queue order (libcurl), and the
// engine tick hands at most one finished _urlResponse per frame to the request's global
// Lua function on the engine thread. YOXAPI_Download runs a file download on a thread of
// its own that reports progress and completion as system notifications.
//
// TLS peers are always verified: against the system's certificate store, or against the
// certificate file or folder a request names in `ca`.
//
// Stopping the client (the context does it before freeing anything the transfers use)
// aborts the transfers under way, drops the queued requests and answers, and joins the
// worker and every download thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CYOXContext;
class CYOXCoroutineRef;

enum YOXRequestKind : int {
    eRequestGet = 0,
    eRequestPost = 1,
    eRequestPostGetFile = 2,
    eRequestUploadFile = 3,
    eRequestDownloadFile = 4,
    eRequestPostFile = 5,
    eRequestUnknow = 6,
};

struct _urlRequest {
    int nRequestType = eRequestUnknow;
    std::string url;
    std::string data;
    std::string ca;
    std::string tag;
    std::string func;
    std::string strFtpUploadLocalFile;
    std::string strFtpUploadAsFile;
    std::string strFtpRenameToFile;
    std::string strFtpDownloadAsFile;
    std::string strFtpDownloadRenameFile;
    std::vector<std::string> headers;
    CYOXContext* context = nullptr;  // set by send

    void addHeader(const char* line) { headers.emplace_back(line ? line : ""); }
};

struct _urlResponse {
    int nResponseCode = -1;
    int IsSuccess = 0;
    std::unique_ptr<_urlRequest> request;
    std::string body;
    std::string error;

    _urlRequest* getRequest() const { return request.get(); }
    const std::string& getResponseData() const { return body; }
    const std::string& getError() const { return error; }
};

class CYOXCurl {
public:
    // Global Lua function that receives responses of requests without `func`.
    static constexpr const char* kDefaultHandler = "xxxURLResponeFunc";

    // The client of the current context (created with its worker on first use).
    static CYOXCurl* Instance();

    explicit CYOXCurl(CYOXContext& context);
    ~CYOXCurl();
    CYOXCurl(const CYOXCurl&) = delete;
    CYOXCurl& operator=(const CYOXCurl&) = delete;

    // Queues request (the client owns it from now on). Ignored after Stop.
    void send(_urlRequest* request);
    // Total and connect timeouts in seconds (1000 each at first; 0: none).
    void setTimeout(int seconds);
    int getTimeout() const { return m_nTimeout; }
    void setConnectTimeout(int seconds);
    int getConnectTimeout() const { return m_nConnectTimeout; }

    // Engine thread, once per frame: hands one finished response to its handler.
    void DeliverResponse();
    // While paused the worker takes no new request (a transfer under way finishes).
    void Pause();
    void Resume();
    bool IsPaused() const;
    // Aborts the transfers, drops queued work and joins every thread. Final.
    void Stop();

    // Starts a download of url into file on a thread of its own; progress and the end
    // ("ok" or "error") are posted as notifications named notifyName of kind; the end
    // resumes coroutine when one is given. False after Stop.
    bool Download(const std::string& url, const std::string& file, const std::string& notifyName,
                  std::unique_ptr<CYOXCoroutineRef> coroutine, int kind);

    // ---- Inspection and tests.
    size_t GetPendingRequestCount() const;
    size_t GetResponseCount() const;
    // Milliseconds the worker waits before its first request (1000 by default).
    void SetStartDelay(int ms) { m_nStartDelay = ms; }

private:
    struct DownloadTask;
    void WorkerMain();
    void Trace(const std::string& text) const;
    void Perform(_urlRequest& request, _urlResponse& response);
    void RunDownload(DownloadTask& task);
    void ReapDownloads(bool all);
    bool Quitting() const { return m_bQuit.load(); }

    CYOXContext& m_context;
    std::atomic<int> m_nTimeout{1000};
    std::atomic<int> m_nConnectTimeout{1000};
    // Whether worker traces are written ("IsDebuging", read on the engine thread).
    std::atomic<bool> m_bTrace{false};
    std::atomic<int> m_nStartDelay{1000};
    char m_errorBuffer[256] = {};

    mutable std::mutex m_requestLock;  // m_requests, m_bPaused, m_bQuit waits
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<_urlRequest>> m_requests;
    bool m_bPaused = false;
    std::atomic<bool> m_bQuit{false};

    mutable std::mutex m_responseLock;
    std::deque<std::unique_ptr<_urlResponse>> m_responses;

    std::thread m_worker;

    std::mutex m_downloadLock;
    std::list<std::unique_ptr<DownloadTask>> m_downloads;

    friend struct CYOXCurlTransfer;
};
