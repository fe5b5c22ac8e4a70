#pragma once
// Spare nodes for the handle maps of timers, transitions and tweens. An entry
// that ends gives its node back here and the next entry started reuses it,
// so that the steady round of short animations a screen keeps up (a button
// rocking to and fro) stops allocating once the first few have run.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

namespace tb {

template <class Map>
class NodeSpares {
public:
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;

    NodeSpares() { spares_.reserve(kKeep); }

    // Erase the entry, keeping its node (emptied) when there is room.
    void erase(Map& m, typename Map::iterator it) {
        if (spares_.size() >= kKeep) {
            m.erase(it);
            return;
        }
        auto node = m.extract(it);
        node.mapped() = Value{};  // let go of the target and the callback now
        spares_.push_back(std::move(node));
    }

    // Insert a new entry (the key is not in the map), in a spare node if one
    // is left.
    typename Map::iterator insert(Map& m, const Key& k, Value&& v) {
        if (spares_.empty()) return m.emplace(k, std::move(v)).first;
        auto node = std::move(spares_.back());
        spares_.pop_back();
        node.key() = k;
        node.mapped() = std::move(v);
        return m.insert(std::move(node)).position;
    }

    void clear() { spares_.clear(); }

private:
    static constexpr std::size_t kKeep = 16;
    std::vector<typename Map::node_type> spares_;
};

// The handles an update goes through, taken from the map in key order before
// any callback can change it, in a list that keeps its room from one update
// to the next. An update started inside a callback of another one gets a
// list of its own.
class UpdateOrder {
public:
    class Taken {
    public:
        template <class Map>
        Taken(UpdateOrder& o, const Map& m) : o_(o), outer_(!o.busy_) {
            list_ = outer_ ? &o.kept_ : &own_;
            o.busy_ = true;
            list_->clear();
            for (const auto& kv : m) list_->push_back(kv.first);
        }
        ~Taken() {
            if (outer_) o_.busy_ = false;
        }
        Taken(const Taken&) = delete;
        Taken& operator=(const Taken&) = delete;
        const std::vector<Handle>& handles() const { return *list_; }

    private:
        UpdateOrder& o_;
        bool outer_;
        std::vector<Handle> own_;
        std::vector<Handle>* list_ = nullptr;
    };

private:
    std::vector<Handle> kept_;
    bool busy_ = false;
};

}  // namespace tb
