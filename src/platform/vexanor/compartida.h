#pragma once
// A shared instance of an outside-library class: created on first use,
// released when the program ends (or a test asks), created again if used
// after that.

#include <memory>
#include <utility>

namespace vexanor {

template <typename T>
class Compartida {
public:
    T* operator->() { return &instancia(); }
    T& operator*() { return instancia(); }
    T& instancia()
    {
        if (!objeto_)
            objeto_ = std::make_unique<T>();
        return *objeto_;
    }
    // Set ... = Nothing.
    void Libera() { objeto_.reset(); }
    bool Creada() const { return objeto_ != nullptr; }
    // Puts another object (a test double, say) in its place; returns the one
    // that was there.
    std::unique_ptr<T> Sustituye(std::unique_ptr<T> otro)
    {
        std::swap(objeto_, otro);
        return otro;
    }

private:
    std::unique_ptr<T> objeto_;
};

} // namespace vexanor
