#pragma once
// A plain process-wide object created on first use. Main thread only: the accessor is not
// guarded.
#include <memory>

template <class T>
class Singleton {
public:
    // Creates T with its parameterless constructor on first use; the same object afterwards.
    static T& Instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }
    // Whether the object exists (without creating it).
    static bool HasInstance() { return _instance != nullptr; }
    // Forgets (destroys) the object; the next Instance() creates a fresh one.
    static void DestroyInstance() { _instance.reset(); }

private:
    static inline std::unique_ptr<T> _instance;
};
