#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A second process for a test that needs one: another copy of the game, another program
// holding a file. The child runs `body`, which talks with the test through the link, and ends
// when the body returns; the body's Receive answers nullopt once the test has let it go.
class ChildProcess {
public:
    class Link {
    public:
        Link(int in, int out) : in_(in), out_(out) {}
        void Send(std::string_view message) const {
            const uint32_t size = static_cast<uint32_t>(message.size());
            if (WriteAll(&size, sizeof size)) WriteAll(message.data(), message.size());
        }
        [[nodiscard]] std::optional<std::string> Receive() const {
            uint32_t size = 0;
            if (!ReadAll(&size, sizeof size)) return std::nullopt;
            std::string message(size, '\0');
            if (!ReadAll(message.data(), size)) return std::nullopt;
            return message;
        }

    private:
        bool WriteAll(const void* data, size_t size) const {
            const char* bytes = static_cast<const char*>(data);
            while (size > 0) {
                const ssize_t written = ::write(out_, bytes, size);
                if (written <= 0) return false;
                bytes += written;
                size -= static_cast<size_t>(written);
            }
            return true;
        }
        bool ReadAll(void* data, size_t size) const {
            char* bytes = static_cast<char*>(data);
            while (size > 0) {
                const ssize_t count = ::read(in_, bytes, size);
                if (count <= 0) return false;
                bytes += count;
                size -= static_cast<size_t>(count);
            }
            return true;
        }
        int in_;
        int out_;
    };

    explicit ChildProcess(const std::function<void(const Link&)>& body) {
        int toChild[2];
        int toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            body(Link(toChild[0], toParent[1]));
            // Past the body the child is a copy of the test: it must run none of its exit code.
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        in_ = toParent[0];
        out_ = toChild[1];
    }
    ~ChildProcess() { Finish(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Send(std::string_view message) const {
        if (pid_ > 0) Link(in_, out_).Send(message);
    }
    [[nodiscard]] std::optional<std::string> Receive() const {
        if (pid_ <= 0) return std::nullopt;
        return Link(in_, out_).Receive();
    }
    // Lets the child go and waits for it to end.
    void Finish() {
        if (pid_ <= 0) return;
        ::close(out_);
        ::close(in_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};
