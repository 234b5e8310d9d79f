#pragma once
// Test servers on 127.0.0.1 for the HTTP client tests: tests/support/net_test_server.py
// run as a child process, stopped (standard input closed, then killed if need be) when
// the object goes away.

#include <string>
#include <vector>

class TestServer {
public:
    // kind: "http", "https" (args: certificate, key) or "ftp" (args: root folder).
    TestServer(const std::string& kind, const std::vector<std::string>& args = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return m_nPort; }
    std::string Url(const std::string& scheme, const std::string& path) const;

private:
    int m_nPid = -1;
    int m_nStdin = -1;
    int m_nPort = 0;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
int UnusedPort();
// A self-signed certificate for 127.0.0.1 made with openssl in dir; false on failure.
bool MakeSelfSignedCertificate(const std::string& dir, std::string& cert, std::string& key);
std::string ReadWholeFile(const std::string& path);
