#pragma once

#include "foundation/stream.h"

#include <utility>

namespace zentavo {

// The source's events preceded by `first`: each listener gets `first` at once, inside
// listen(), then whatever the source delivers.
template <class T> Stream<T> startWith(Stream<T> source, T first)
{
    return Stream<T>(
        [source = std::move(source), first = std::move(first)](typename Stream<T>::Listener listener) {
            listener.data(first);
            return source.listen(std::move(listener));
        });
}

} // namespace zentavo
