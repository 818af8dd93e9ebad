#pragma once
// Objects made in place, one after the other, in one allocation of a capacity fixed up front:
// their addresses never change, and many small objects sit close together. For objects that
// can be neither copied nor moved. Destroyed in reverse order of making; like a vector's, the
// storage stays for the next objects until a larger capacity is asked for.
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

template <class T>
class ObjectBlock {
public:
    ObjectBlock() = default;
    ObjectBlock(const ObjectBlock&) = delete;
    ObjectBlock& operator=(const ObjectBlock&) = delete;
    ~ObjectBlock() {
        Clear();
        Deallocate();
    }

    // Destroys the objects and makes room for `capacity` new ones.
    void Reset(std::size_t capacity) {
        Clear();
        if (capacity <= capacity_) return;
        Deallocate();
        data_ = std::allocator<T>().allocate(capacity);
        capacity_ = capacity;
    }
    // Destroys the objects.
    void Clear() {
        while (size_ > 0) std::destroy_at(data_ + --size_);
    }

    template <class... Args>
    T& Emplace(Args&&... args) {
        if (size_ == capacity_) throw std::length_error("ObjectBlock is full");
        T* object = std::construct_at(data_ + size_, std::forward<Args>(args)...);
        ++size_;
        return *object;
    }

    std::size_t Size() const { return size_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }

private:
    void Deallocate() {
        if (data_) std::allocator<T>().deallocate(data_, capacity_);
        data_ = nullptr;
        capacity_ = 0;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
