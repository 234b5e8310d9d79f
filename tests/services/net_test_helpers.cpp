/*
 * Runs the Python test server as a child process wired through two pipes and learns its port from
 * the first line it prints. On destruction it closes the server's standard input, waits about a
 * second for it to exit, then kills it. The free functions find an unused loopback port, make a
 * self-signed certificate with the openssl command, and read a whole file.
 */
#include "services/net_test_helpers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const char* ServerScript() {
    return YOX_FIXTURE_DIR "/../support/net_test_server.py";
}

// Reads the first line of fd, waiting at most timeoutMs.
std::string ReadLine(int fd, int timeoutMs) {
    // poll waits in 100 ms slices, so the deadline is checked even when no byte arrives. Reading
    // one byte at a time stops exactly at the newline. End of file or a read error ends the line
    // early.
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') break;
        line += c;
    }
    return line;
}

}  // namespace

TestServer::TestServer(const std::string& kind, const std::vector<std::string>& args) {
    int in[2], out[2];
    // If a pipe cannot be made, nothing is started and Port stays 0.
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    const pid_t pid = fork();
    // In the child, the pipe ends become standard input and output and all four originals are
    // closed before exec. _exit(127) is reached only if execv fails; it leaves the forked copy
    // without running destructors or flushing buffers.
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        std::vector<const char*> argv = {"/usr/bin/python3", ServerScript(), kind.c_str()};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        argv.push_back(nullptr);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    // The parent drops the ends it does not use. Closing out[1] here lets a dying server end
    // ReadLine with end of file instead of waiting out the timeout.
    close(in[0]);
    close(out[1]);
    m_nPid = pid;
    m_nStdin = in[1];
    // Waits up to 15 seconds for the first line, then closes the read end; later output is never
    // read.
    const std::string line = ReadLine(out[0], 15000);
    close(out[0]);
    // Only a line beginning "port " sets the port: "port 8080" gives 8080, and anything else
    // leaves 0.
    if (line.rfind("port ", 0) == 0) m_nPort = std::atoi(line.c_str() + 5);
}

TestServer::~TestServer() {
    // Closing standard input asks the server to stop. The loop then checks 50 times, 20 ms apart,
    // before SIGKILL, and the final blocking waitpid reaps the child. A pid of -1 from a failed
    // fork returns early.
    if (m_nStdin >= 0) close(m_nStdin);
    if (m_nPid <= 0) return;
    for (int i = 0; i < 50; ++i) {
        if (waitpid(m_nPid, nullptr, WNOHANG) == m_nPid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(m_nPid, SIGKILL);
    waitpid(m_nPid, nullptr, 0);
}

std::string TestServer::Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(m_nPort) + path;
}

int UnusedPort() {
    // Binding to port 0 lets the system choose a free port, which getsockname reads back. Once the
    // socket is closed nothing listens there. If bind or getsockname fails the result is 0.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

bool MakeSelfSignedCertificate(const std::string& dir, std::string& cert, std::string& key) {
    cert = dir + "/cert.pem";
    key = dir + "/key.pem";
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string ReadWholeFile(const std::string& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
