#pragma once
// A component that writes each lifecycle hook it receives into a CallLog as "<label>.<hook>".
#include "support/EngineFixture.h"
#include "engine/scene/Component.h"

#include <stdexcept>
#include <string>

namespace engine::test {

class Recorder : public Component {
public:
    Recorder(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}

    bool throwInUpdate = false;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        Write("Update");
        if (throwInUpdate) throw std::runtime_error("update failed");
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

    void Write(const std::string& hook) { log_.push_back(label_ + "." + hook); }

private:
    CallLog& log_;
    std::string label_;
};

// Takes the log's lines so far, leaving it empty.
inline CallLog Take(CallLog& log) {
    CallLog taken = std::move(log);
    log.clear();
    return taken;
}

}  // namespace engine::test
