#pragma once

#include "foundation/type_error.h"
#include "widgets/navigation/page_route.h"

#include <QWidget>

#include <concepts>

namespace zentavo {

// A full-screen page route that keeps `settings` and builds its page from the arguments
// taken as T. Arguments of another type fail with TypeError when the page is built, not
// when the route is made. With T = QVariant the arguments pass as they are.
template <class T>
std::unique_ptr<PageRoute> materialRoute(
    RouteSettings settings, std::function<std::unique_ptr<QWidget>(const T& arguments)> builder)
{
    return std::make_unique<PageRoute>(
        std::move(settings), [builder = std::move(builder)](const RouteSettings& s) {
            if constexpr (std::same_as<T, QVariant>) {
                return builder(s.arguments);
            } else {
                if (s.arguments.metaType() != QMetaType::fromType<T>())
                    throw TypeError(QStringLiteral("The route %1 expects arguments of type %2, not %3")
                                        .arg(s.name, QString::fromLatin1(QMetaType::fromType<T>().name()),
                                            QString::fromLatin1(s.arguments.metaType().name())));
                return builder(*static_cast<const T*>(s.arguments.constData()));
            }
        });
}

} // namespace zentavo
