// The yardstick of the service's load benchmark: the same HTTP library on the same machine doing
// nothing but answering GET requests with fixed JSON bodies read from files at start. What the
// service serves is reported against what this serves.
//   velmora-bare-responder THREADS /path=FILE [/path=FILE ...]
// It listens on a free port of 127.0.0.1 and prints "listening on http://127.0.0.1:PORT".

#include <httplib.h>

#include <sys/socket.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: velmora-bare-responder THREADS /path=FILE [/path=FILE ...]\n";
        return 2;
    }
    const int threads = std::atoi(argv[1]);
    if (threads < 1) {
        std::cerr << "THREADS must be a positive number\n";
        return 2;
    }
    std::map<std::string, std::string> bodies;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "not /path=FILE: " << arg << "\n";
            return 2;
        }
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << arg.substr(eq + 1) << "\n";
            return 2;
        }
        bodies[arg.substr(0, eq)].assign(std::istreambuf_iterator<char>(in), {});
    }

    httplib::Server server;
    // The connection settings of the service, so that the two differ only in the work per request.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_max_count(1000);
    server.set_tcp_nodelay(true);
    // The library listens with a tiny backlog; the service raises it, and so does this.
    int listener = -1;
    server.set_socket_options([&listener](socket_t sock) {
        listener = sock;
        httplib::default_socket_options(sock);
    });
    server.Get(".*", [&bodies](const httplib::Request &req, httplib::Response &res) {
        const auto it = bodies.find(req.path);
        if (it == bodies.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "application/json; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::cerr << "cannot listen on 127.0.0.1\n";
        return 1;
    }
    if (listener >= 0)
        ::listen(listener, SOMAXCONN);
    std::cout << "listening on http://127.0.0.1:" << port << std::endl;
    std::signal(SIGPIPE, SIG_IGN);
    return server.listen_after_bind() ? 0 : 1;
}
