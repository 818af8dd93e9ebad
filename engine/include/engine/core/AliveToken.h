#pragma once
// Tells a callback that may outlive an object whether the object still lives. The object holds
// an AliveToken as a member; a callback captures a watch of it with `this` and checks the watch
// before it touches the object:
//   loader.Load(path, [this, alive = _alive.Watch()](Result result) {
//       if (alive) Loaded(std::move(result));
//   });
// A copied object is a new life: its token is its own, and watches of the original never see
// the copy. A watch may be checked on any thread, but a check is followed by use safely only
// on the thread that destroys the owner (as a rule the main thread).
#include <memory>

namespace engine {

class AliveWatch {
public:
    AliveWatch() = default;  // watches nothing: never alive
    // Whether the owner of the token still lives.
    explicit operator bool() const { return !life_.expired(); }

private:
    friend class AliveToken;
    explicit AliveWatch(std::weak_ptr<const void> life) : life_(std::move(life)) {}
    std::weak_ptr<const void> life_;
};

class AliveToken {
public:
    AliveToken() = default;
    AliveToken(const AliveToken&) : AliveToken() {}
    AliveToken& operator=(const AliveToken&) { return *this; }

    AliveWatch Watch() const { return AliveWatch(life_); }

private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>();
};

}  // namespace engine
