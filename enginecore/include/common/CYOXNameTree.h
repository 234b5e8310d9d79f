#pragma once
// CYOXNameTree: a map from names to values shaped as 8 buckets, each a binary search tree
// ordered by byte-wise comparison of the names. Used wherever the engine keys something
// by message name (booking tables, render-object handler tables). Nodes are never removed
// one by one; Clear drops them all.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

template <class V>
class CYOXNameTree {
public:
    static constexpr int kBuckets = 8;

    // Bucket of a name: a mix of its length and three of its bytes, reduced to 3 bits.
    // Message names share their first bytes ("On..."), so the mix looks at the end. It is
    // computed for every delivery, so it stays this cheap.
    static int BucketOf(std::string_view name) {
        const size_t n = name.size();
        if (n == 0) return 0;
        const auto at = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<unsigned char>(name[i]));
        };
        const uint32_t h =
            static_cast<uint32_t>(n) * 5u + at(n - 1) * 3u + at(n / 2) + at(n / 3) * 7u;
        return static_cast<int>((h ^ (h >> 3)) & (kBuckets - 1));
    }

    V* Find(std::string_view name) {
        Node* n = m_aBuckets[BucketOf(name)].get();
        while (n) {
            const int c = name.compare(n->name);
            if (c == 0) return &n->value;
            n = c < 0 ? n->left.get() : n->right.get();
        }
        return nullptr;
    }
    const V* Find(std::string_view name) const {
        return const_cast<CYOXNameTree*>(this)->Find(name);
    }

    // The value stored under name, created (value-initialised) when missing. inserted
    // tells whether it was created.
    V& FindOrInsert(std::string_view name, bool* inserted = nullptr) {
        std::unique_ptr<Node>* slot = &m_aBuckets[BucketOf(name)];
        while (*slot) {
            const int c = name.compare((*slot)->name);
            if (c == 0) {
                if (inserted) *inserted = false;
                return (*slot)->value;
            }
            slot = c < 0 ? &(*slot)->left : &(*slot)->right;
        }
        *slot = std::make_unique<Node>(name);
        ++m_nCount;
        if (inserted) *inserted = true;
        return (*slot)->value;
    }

    // Calls fn(name, value) for every entry, bucket by bucket, each tree in order.
    template <class Fn>
    void ForEach(Fn&& fn) {
        for (auto& root : m_aBuckets)
            Walk(root.get(), fn);
    }

    int GetCount() const { return m_nCount; }
    void Clear() {
        for (auto& root : m_aBuckets)
            root.reset();
        m_nCount = 0;
    }

private:
    struct Node {
        explicit Node(std::string_view n) : name(n) {}
        std::string name;  // each node keeps its own copy of the name
        V value{};
        std::unique_ptr<Node> left, right;
    };

    template <class Fn>
    static void Walk(Node* n, Fn& fn) {
        while (n) {
            Walk(n->left.get(), fn);
            fn(std::string_view(n->name), n->value);
            n = n->right.get();
        }
    }

    std::array<std::unique_ptr<Node>, kBuckets> m_aBuckets;
    int m_nCount = 0;
};
