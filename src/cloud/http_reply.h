#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zentavo {

// A reply as it came back: any status counts as a reply, failures to reach the
// server never do.
struct HttpReply {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name (compared without case), or a null array.
    QByteArray header(const QByteArray& name) const;
    // The "charset" parameter of Content-Type, lower-cased; empty when none.
    QByteArray charset() const;
    // The body decoded by its character set; UTF-8 when none is named or it is unknown.
    QString text() const;
};

} // namespace zentavo
