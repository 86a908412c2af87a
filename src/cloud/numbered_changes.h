#pragma once

#include <QString>
#include <QtGlobal>

namespace zentavo {

// A store engine that numbers the changes it has delivered, so that a listener coming back
// with the number of its last result is sent only what changed after it. The family server's
// sessions take any engine through this, without knowing which one it is.
class NumberedChanges {
public:
    virtual ~NumberedChanges() = default;

    // The number up to which every change of the database that holds the document (or the
    // collection, when id is empty) has reached the listeners: a result delivered now holds
    // every change up to it. An engine of several databases numbers each on its own; 0 where
    // it has no number for them, so the listener gets its whole result again.
    virtual qint64 changeNumberFor(const QString& collectionPath, const QString& id) = 0;
    // Whether a change numbered after `number` touched the document, or any document of the
    // collection when id is empty; true whenever the engine cannot tell that nothing changed.
    virtual bool changedSince(qint64 number, const QString& collectionPath, const QString& id = {}) = 0;

protected:
    NumberedChanges() = default;
    NumberedChanges(const NumberedChanges&) = default;
    NumberedChanges& operator=(const NumberedChanges&) = default;
};

} // namespace zentavo
