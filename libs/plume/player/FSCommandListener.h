#pragma once

namespace plume {

// Who hears a movie's "FSCommand:" URLs: the owner of the Player's movie.
class FSCommandListener {
public:
    virtual ~FSCommandListener() = default;
    virtual void onFSCommand(const char* command, const char* arguments) = 0;
};

} // namespace plume
