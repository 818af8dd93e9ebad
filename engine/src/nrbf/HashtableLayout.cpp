/*
 * Replays the insertion of Int32 keys into a .NET hash table, to learn its bucket count, its
 * version and the order of its entries. Insert probes for a free bucket by double hashing and
 * first calls Rehash when the table is too full; Layout then reads off the result. Since the aim
 * is to match .NET, probe steps, growth points and counter updates are part of the result and
 * cannot be simplified.
 */
#include "HashtableLayout.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace engine::nrbf {
namespace {

// .NET's table of bucket counts and its rules for growing beyond it.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431, 521,
    631, 761, 919, 1103, 1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419,
    10103, 12143, 14591, 17519, 21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431,
    90523, 108631, 130363, 156437, 187751, 225307, 270371, 324449, 389357, 467237, 560689,
    672827, 807403, 968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899,
    4166287, 4999559, 5999471, 7199369};
constexpr std::uint32_t kHashPrime = 101;
constexpr float kLoadFactor = 0.72f;

bool IsPrime(std::int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    // The divisor is 64 bits wide so that its square cannot overflow for candidates near
    // INT32_MAX.
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

// Takes the first listed prime that is large enough, so 6 gives 7 and 14 gives 17. Beyond the list
// it tries odd numbers, passing over primes where size - 1 is a multiple of 101, the factor used
// in the probe step.
std::int32_t GetPrime(std::int32_t min) {
    for (std::int32_t prime : kPrimes) {
        if (prime >= min) return prime;
    }
    for (std::int32_t i = min | 1; i < INT32_MAX; i += 2) {
        if (IsPrime(i) && (i - 1) % static_cast<std::int32_t>(kHashPrime) != 0) return i;
    }
    return min;
}

struct Bucket {
    bool used = false;
    bool collision = false;
    std::uint32_t hash = 0;
    std::size_t entry = 0;
};

class Table {
public:
    explicit Table(std::span<const std::int32_t> keys) : keys_(keys), buckets_(3) {
        loadSize_ = LoadSize(3);
    }

    void Insert(std::size_t entry) {
        // Grows before inserting: 3 buckets hold 2 keys, so the third key moves the table to
        // GetPrime(6) = 7 buckets, which hold 5.
        if (count_ >= loadSize_) {
            Rehash(GetPrime(static_cast<std::int32_t>(buckets_.size()) * 2));
        } else if (occupancy_ > loadSize_ && count_ > 100) {
            // Same size, but the entries are placed afresh and the collision marks counted anew.
            Rehash(static_cast<std::int32_t>(buckets_.size()));
        }
        // Clears the sign bit, so -1 and 2147483647 share a hash. That is why the duplicate test
        // below compares the keys as well.
        const std::uint32_t hash = static_cast<std::uint32_t>(keys_[entry]) & 0x7FFFFFFFu;
        const std::uint32_t size = static_cast<std::uint32_t>(buckets_.size());
        // Between 1 and size - 1; the product may wrap at 32 bits. Hash 10 in 7 buckets starts at
        // 3 with step 1 + 1010 % 6 = 3, so it tries 3, 6, 2 and so on.
        const std::uint32_t step = 1 + (hash * kHashPrime) % (size - 1);
        std::uint32_t index = hash % size;
        for (;;) {
            Bucket& bucket = buckets_[index];
            if (!bucket.used) {
                bucket = Bucket{true, bucket.collision, hash, entry};
                ++count_;
                ++version_;
                return;
            }
            if (bucket.hash == hash && keys_[bucket.entry] == keys_[entry]) {
                throw std::invalid_argument(fmt::format("hash table key {0} occurs twice", keys_[entry]));
            }
            MarkCollision(bucket);
            // Added in 64 bits, so a large index plus step cannot wrap before the modulo.
            index = static_cast<std::uint32_t>((static_cast<std::uint64_t>(index) + step) % size);
        }
    }

    HashtableLayout Layout() const {
        HashtableLayout layout;
        layout.hashSize = static_cast<std::int32_t>(buckets_.size());
        layout.version = version_;
        layout.order.reserve(static_cast<std::size_t>(count_));
        // Lists from the last bucket to the first. Keys 1, 2, 3 end up in buckets 1, 2, 3 of 7,
        // giving order {2, 1, 0} and version 4: three insertions and one rehash.
        for (std::size_t i = buckets_.size(); i-- > 0;) {
            if (buckets_[i].used) layout.order.push_back(buckets_[i].entry);
        }
        return layout;
    }

private:
    static std::int32_t LoadSize(std::int32_t size) {
        // Truncates: 0.72 * 7 = 5.04 gives 5.
        return static_cast<std::int32_t>(kLoadFactor * static_cast<float>(size));
    }

    void MarkCollision(Bucket& bucket) {
        if (!bucket.collision) {
            bucket.collision = true;
            ++occupancy_;
        }
    }

    void Rehash(std::int32_t newSize) {
        // The new buckets start unmarked, so the count restarts and grows again with the
        // collisions met below.
        occupancy_ = 0;
        std::vector<Bucket> fresh(static_cast<std::size_t>(newSize));
        const std::uint32_t size = static_cast<std::uint32_t>(newSize);
        for (const Bucket& old : buckets_) {
            if (!old.used) continue;
            const std::uint32_t step = 1 + (old.hash * kHashPrime) % (size - 1);
            std::uint32_t index = old.hash % size;
            while (fresh[index].used) {
                MarkCollision(fresh[index]);
                index = static_cast<std::uint32_t>((static_cast<std::uint64_t>(index) + step) % size);
            }
            fresh[index] = Bucket{true, fresh[index].collision, old.hash, old.entry};
        }
        buckets_ = std::move(fresh);
        loadSize_ = LoadSize(newSize);
        ++version_;
    }

    // A view of the caller's keys; buckets store indices into it, so it must outlive the table.
    std::span<const std::int32_t> keys_;
    std::vector<Bucket> buckets_;
    std::int32_t loadSize_ = 0;
    std::int32_t count_ = 0;
    // Number of buckets marked as passed over during a probe, not the number in use.
    std::int32_t occupancy_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace

HashtableLayout LayOutHashtable(std::span<const std::int32_t> keys) {
    Table table(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) table.Insert(i);
    return table.Layout();
}

}  // namespace engine::nrbf
