#pragma once

namespace zentavo {

class AccountReportService;
class AccountService;
class FileChooser;
class FirebaseFileService;
class GlobalDataHolder;
class ImageGalleryService;
class ImageUploadUtils;
class StemmerService;
class TimeService;
class UUIDService;
class UserService;

// What the staff's account tools read and write: the people and their families, the usage
// reports, the shared picture gallery with its uploads and stems, and the file storage.
// Filled by the app's registry (tests fill it from their rigs).
struct AccountToolsServices {
    GlobalDataHolder& holder;
    TimeService& time;
    AccountService& accounts;
    UserService& users;
    AccountReportService& reports;
    ImageGalleryService& gallery;
    StemmerService& stemmer;
    UUIDService& uuids;
    ImageUploadUtils& uploads;
    FirebaseFileService& files;
    // Where the reports' CSV export is saved; none leaves the export off.
    FileChooser* csvFiles = nullptr;
};

} // namespace zentavo
