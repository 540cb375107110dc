// Two tallies added up, field by field of their lists (tally_fields.h).
#include "tools/sim/play/tally_fields.h"

namespace korvane::sim {

namespace {

// Declared ahead because Merger calls it for nested records while its own body builds a Merger.
template <typename R>
void merge_fields(R& into, const R& from);

// Walks Fields<R> and folds b_ into a_ through member pointers; the field names go unused.
// checkpoints reads a_.streams, so it can only be used with Tally; other records never call it,
// and uncalled members of a class template are not instantiated.
template <typename R>
class Merger {
public:
    Merger(R& into, const R& from) : a_(into), b_(from) {}

    void count(const char*, int64_t R::*m) { a_.*m += b_.*m; }
    void highest(const char*, int64_t R::*m) {
        if (b_.*m > a_.*m) a_.*m = b_.*m;
    }
    void wide(const char*, Wide R::*m) { a_.*m += b_.*m; }
    void counts(const char*, int64_t (R::*m)[OUTCOMES]) {
        for (int o = 0; o < OUTCOMES; ++o) (a_.*m)[o] += (b_.*m)[o];
    }
    template <typename S>
    void record(const char*, S R::*m) {
        merge_fields(a_.*m, b_.*m);
    }
    template <typename S>
    void records(const char*, S (R::*m)[2]) {
        for (int k = 0; k < 2; ++k) merge_fields((a_.*m)[k], (b_.*m)[k]);
    }
    void pairs(const char*, std::map<int64_t, int64_t> R::*m) {
        // operator[] starts a key missing here at zero, so a value seen in only one tally keeps
        // its count.
        for (const auto& [k, n] : b_.*m) (a_.*m)[k] += n;
    }
    // The convergence points that every stream reached, summed over the streams
    // (read before the streams are joined: a tally without streams takes the other's).
    void checkpoints(const char*, std::vector<Checkpoint> R::*m) {
        std::vector<Checkpoint>& into = a_.*m;
        const std::vector<Checkpoint>& from = b_.*m;
        if (a_.streams.empty()) {
            into = from;
        } else if (!b_.streams.empty()) {
            // Cut to the shorter list: 5 points merged with 3 leave 3. When only the other tally
            // has no streams, nothing changes.
            if (from.size() < into.size()) into.resize(from.size());
            for (size_t k = 0; k < into.size(); ++k) {
                into[k].games += from[k].games;
                into[k].coins_in += from[k].coins_in;
                into[k].coins_out += from[k].coins_out;
            }
        }
    }
    // Must be listed after checkpoints, which tells an empty tally by its streams.
    void streams(const char*, std::vector<Tally::Stream> R::*m) {
        (a_.*m).insert((a_.*m).end(), (b_.*m).begin(), (b_.*m).end());
    }

private:
    R& a_;
    const R& b_;
};

template <typename R>
void merge_fields(R& into, const R& from) {
    Merger<R> m(into, from);
    Fields<R>::list(m);
}

}  // namespace

void Tally::merge(const Tally& o) { merge_fields(*this, o); }

}  // namespace korvane::sim
