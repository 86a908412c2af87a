#pragma once

#include "model/session.h"
#include "support/ui/feature_screen_rig.h"

#include <memory>

namespace zentavo {

// The feature screen rig with the parent selected on the family PC, a second child and a second
// PC, three more modes (one for the first child, one for both children, one linked to the whole
// account only), the first child's allowance of an hour a day at five minutes a token, and the
// sessions views' services. Sessions are written to the store with put().
struct SessionsRig : FeatureScreenRig {
    static inline const QString studyPc = QStringLiteral("pc2");
    static inline const QString kidMode = QStringLiteral("m-kid");
    static inline const QString bothMode = QStringLiteral("m-both");
    static inline const QString accountMode = QStringLiteral("m-acc");
    static constexpr qint64 kidLimitSeconds = 3600;

    explicit SessionsRig(qint64 nowMs = PinServicesRig::defaultNowMs);
    ~SessionsRig();

    // Starts the hub with the parent selected and waits for the lists with the extra records.
    SelectedDependenciesService& start();

    // A finished session of the first child in the kid's mode on the family PC, created
    // `createdMs` and updated `silentSeconds` before now, with 600.9 s on tokens of 1801.3 s.
    Session session(const QString& id, qint64 createdMs, qint64 silentSeconds = 3600) const;
    // The same session with its fields changed by `edit`.
    template <class Edit>
    Session session(const QString& id, qint64 createdMs, qint64 silentSeconds, Edit edit) const
    {
        Session::Fields fields = session(id, createdMs, silentSeconds).fields();
        edit(fields);
        return Session(id, fields);
    }
    void put(const Session& session);
    // Many sessions in batches of the store's largest size.
    void putAll(const QList<Session>& sessions);
    qint64 nowMs() const { return nowMs_; }
    qint64 todayStartMs() const;

    std::unique_ptr<SessionsServices> services;

private:
    qint64 nowMs_;
};

} // namespace zentavo
