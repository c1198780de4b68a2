#pragma once

#include <atomic>
#include <csignal>
#include <mutex>
#include <string>
#include <vector>
#include <juce_core/juce_core.h>

namespace zuvtest
{
// A tiny HTTP server on 127.0.0.1 at a free port, one connection at a time,
// so network code can be tested without the internet. Every request gets the
// same configured answer; a stalling server accepts and then says nothing
// until it is destroyed or the client hangs up.
class LocalHttpServer : private juce::Thread
{
public:
    struct Answer
    {
        Answer (int statusCode = 200, std::string answerBody = {}, bool stalls = false, std::string redirectTo = {})
            : status (statusCode), body (std::move (answerBody)), stall (stalls), location (std::move (redirectTo))
        {
        }

        int status;
        std::string body;
        bool stall;
        std::string location; // sent as a Location header (a redirect)
    };

    explicit LocalHttpServer (Answer a) : juce::Thread ("local http"), answer (std::move (a))
    {
#if ! defined(_WIN32)
        // A client that gives up mid-answer must fail the write, not end the
        // test program (JUCE's socket writes do not ask for MSG_NOSIGNAL).
        std::signal (SIGPIPE, SIG_IGN);
#endif
        if (listener.createListener (0, "127.0.0.1"))
            startThread();
    }

    ~LocalHttpServer() override
    {
        signalThreadShouldExit();
        stopped.signal();
        listener.close();
        stopThread (10000);
    }

    bool isListening() const
    {
        return listener.isConnected() && listener.getBoundPort() > 0;
    }
    juce::String url (const juce::String& path = "/versions.json") const
    {
        return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + path;
    }

    int requestCount() const
    {
        return requests.load();
    }
    std::string lastRequest() const
    {
        const std::lock_guard<std::mutex> lock (requestLock);
        return last;
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr || threadShouldExit())
                break;
            serve (*client);
        }
    }

    void serve (juce::StreamingSocket& client)
    {
        std::string request;
        char buffer[1024];
        while (request.find ("\r\n\r\n") == std::string::npos && request.size() < 65536)
        {
            if (client.waitUntilReady (true, 2000) != 1)
                return;
            const int got = client.read (buffer, (int) sizeof (buffer), false);
            if (got <= 0)
                return;
            request.append (buffer, (size_t) got);
        }
        {
            const std::lock_guard<std::mutex> lock (requestLock);
            last = request;
        }
        ++requests;

        if (answer.stall)
        {
            // Hold the connection open until the client gives up or the server stops.
            while (! threadShouldExit())
            {
                if (stopped.wait (50))
                    return;
                if (client.waitUntilReady (true, 0) == 1 && client.read (buffer, 1, false) <= 0)
                    return;
            }
            return;
        }

        const auto reason = answer.status == 200 ? "OK" : answer.status == 404 ? "Not Found" : "Status";
        std::string response = "HTTP/1.1 " + std::to_string (answer.status) + " " + reason + "\r\n"
            + (answer.location.empty() ? std::string() : "Location: " + answer.location + "\r\n")
            + "Content-Type: application/json\r\nContent-Length: " + std::to_string (answer.body.size())
            + "\r\nConnection: close\r\n\r\n" + answer.body;
        size_t sent = 0;
        while (sent < response.size() && ! threadShouldExit())
        {
            const int n = client.write (response.data() + sent, (int) juce::jmin<size_t> (response.size() - sent, 16384));
            if (n <= 0)
                return;
            sent += (size_t) n;
        }
    }

    const Answer answer;
    juce::StreamingSocket listener;
    juce::WaitableEvent stopped { true };
    std::atomic<int> requests { 0 };
    mutable std::mutex requestLock;
    std::string last;
};
} // namespace zuvtest
