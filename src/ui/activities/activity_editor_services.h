#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

struct ActivityDialogsServices;
class ActionService;
class ActivityTemplateService;
class FirestoreProvider;
class ImageGalleryService;
class ImagePickerDialog;
class LearningCardsService;
class ModeRuleService;
class StemmerService;

// What the activity and template editors read and write besides the dialogs' shared services:
// the catalogue, the action log and the consequence rules (one store batch per save), picture
// matching, and the learning cards.
struct ActivityEditorServices {
    const ActivityDialogsServices& dialogs;
    ActivityTemplateService& templates;
    ActionService& actions;
    ModeRuleService& modeRules;
    ImageGalleryService& gallery;
    StemmerService& stemmer;
    LearningCardsService& learningCards;
    // The store the editors' batches are committed to.
    FirestoreProvider& store;
    // Makes the picture picker over the current picture, searching the name; none: the edit
    // badge opens nothing.
    std::function<ImagePickerDialog*(const std::optional<QString>& current, const QString& search)> picker {};
};

} // namespace zentavo
