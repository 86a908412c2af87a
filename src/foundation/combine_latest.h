#pragma once

#include "foundation/error.h"
#include "foundation/stream.h"
#include "foundation/stream_subscription.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace zentavo {

namespace combine_latest_detail {

template <class... Ts> struct State {
    using Tuple = std::tuple<Ts...>;
    static constexpr std::size_t count = sizeof...(Ts);

    typename Stream<Tuple>::Listener listener;
    std::weak_ptr<StreamSubscription::Link> link;
    std::tuple<std::optional<Ts>...> latest;
    std::array<bool, count> done {};
    std::array<StreamSubscription, count> subscriptions;
    bool finished = false;

    template <std::size_t I, class V> void data(const V& value)
    {
        if (finished) {
            return;
        }
        std::get<I>(latest) = value;
        const bool complete
            = std::apply([](const auto&... slot) { return (slot.has_value() && ...); }, latest);
        if (complete) {
            listener.data(std::apply([](const auto&... slot) { return Tuple(*slot...); }, latest));
        }
    }

    void error(const Error& error)
    {
        if (!finished) {
            listener.error(error);
        }
    }

    template <std::size_t I> void sourceDone()
    {
        if (finished) {
            return;
        }
        done[I] = true;
        const bool allDone = std::all_of(done.begin(), done.end(), [](bool d) { return d; });
        // A source that ended without a value means no combination can ever come.
        if (allDone || !std::get<I>(latest).has_value()) {
            finish();
        }
    }

    void cancelSources()
    {
        finished = true;
        for (auto& subscription : subscriptions) {
            subscription.cancel();
        }
    }

    // Callers hold a strong reference: finishing the link drops the one it kept.
    void finish()
    {
        cancelSources();
        if (auto held = link.lock()) {
            held->finish();
        }
        listener.done();
    }
};

template <class... Ts, std::size_t... Is>
StreamSubscription subscribe(const std::tuple<Stream<Ts>...>& sources,
    typename Stream<std::tuple<Ts...>>::Listener listener, std::index_sequence<Is...>)
{
    using StateType = State<Ts...>;
    auto state = std::make_shared<StateType>();
    state->listener = std::move(listener);
    auto link = std::make_shared<StreamSubscription::Link>();
    state->link = link;
    link->canceller = [state] { state->cancelSources(); };
    const std::weak_ptr<StateType> weak = state;
    (
        [&] {
            if (state->finished) {
                return;
            }
            using Value = std::tuple_element_t<Is, std::tuple<Ts...>>;
            state->subscriptions[Is] = std::get<Is>(sources).listen(
                [weak](const Value& value) {
                    if (auto held = weak.lock()) {
                        held->template data<Is>(value);
                    }
                },
                [weak](const Error& error) {
                    if (auto held = weak.lock()) {
                        held->error(error);
                    }
                },
                [weak] {
                    if (auto held = weak.lock()) {
                        held->template sourceDone<Is>();
                    }
                });
            if (state->finished) {
                state->subscriptions[Is].cancel();
            }
        }(),
        ...);
    return StreamSubscription(link);
}

} // namespace combine_latest_detail

// The latest values of every source as one tuple. Each listener subscribes to every source;
// its first tuple comes once every source has delivered a value, then one more on each value
// of any source. Errors of any source pass through. It is done when every source is done, or
// as soon as a source ends without having delivered a value. Cancelling cancels the sources.
template <class... Ts> Stream<std::tuple<Ts...>> combineLatest(Stream<Ts>... sources)
{
    static_assert(sizeof...(Ts) > 0, "combineLatest needs a source");
    return Stream<std::tuple<Ts...>>([sources = std::make_tuple(std::move(sources)...)](
                                         typename Stream<std::tuple<Ts...>>::Listener listener) {
        return combine_latest_detail::subscribe(
            sources, std::move(listener), std::index_sequence_for<Ts...> {});
    });
}

} // namespace zentavo
