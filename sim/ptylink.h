#pragma once

#include <string>

namespace sim {

// The pseudo-terminal the board sits on: the simulator holds the master side, the tool opens the
// other side by its path or by an optional symbolic link to it. The simulator also keeps the other
// side open itself, so the line stays up while the tool closes and reopens its port.
class PtyLink final
{
public:
    PtyLink() = default;
    ~PtyLink();
    PtyLink(const PtyLink &) = delete;
    PtyLink &operator=(const PtyLink &) = delete;

    // Opens the pair, with the tool's side raw (no echo, no line editing) and the master side
    // non-blocking.
    [[nodiscard]] bool open(std::string &error);

    // Makes `linkPath` a symbolic link to the tool's side, replacing an older link there (but not
    // a file that is no link).
    [[nodiscard]] bool makeLink(const std::string &linkPath, std::string &error);

    // Removes the link (if it still leads here) and closes both sides.
    void close();

    int masterFd() const { return master_; }
    const std::string &path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string link_;
};

} // namespace sim
