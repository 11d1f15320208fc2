/*
 * Carries the saves out to one JSON document and back in. Export gathers the listed records from
 * the preference store and the data folder, checks them, and writes the file only at the end.
 * Import keeps a strict order: read and check the whole document, copy the current saves aside,
 * replace the store in one commit, then write or delete the folder's files. A failure before that
 * commit leaves the saves in use alone, and a later one names the copies. Both answer with an exit
 * code, 0 for success.
 */
#include "app/SaveTransfer.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/SavedRecords.h"
#include "app/Version.h"
#include "platform/storage/Json.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using storage::Document;

constexpr const char* kFormat = "ballrace saves";
// Covers saves that cannot be read, kept aside or written, and also an export file that cannot be
// written. Trouble with the import file itself gives the other code.
constexpr int kUnusableSaves = 1;
constexpr int kUnreadableFile = 2;
// Every record at its longest, with room to spare.
constexpr size_t kMaxDocumentBytes = size_t{16} << 20;

// Hands the code back so that a caller can report and leave in one return statement.
int Fail(std::ostream& err, int exitCode, const std::string& line) {
    err << "error: " << line << "\n";
    return exitCode;
}

std::string ListOf(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

bool IsPreference(const SavedRecord& record) {
    return record.place == SavedRecord::Place::Preferences;
}

// One record of an import that read: a number, or the text of a record.
struct Imported {
    // Points into the static list behind SavedRecords, so it stays valid and ImportSaves can tell
    // records apart by address.
    const SavedRecord* record;
    // The alternative follows the record's kind: int32_t for a Number, the JSON text for a Record.
    // ImportSaves relies on this when it takes the string out without asking.
    std::variant<int32_t, std::string> value;
};

// The import's records, or the problem with the document, naming the member.
storage::Result<std::vector<Imported>> ReadDocument(const Document& document,
                                                    const storage::Storage& saves) {
    using storage::Error;
    if (!document.is_object()) return Error{"expected an object"};
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || *format != kFormat)
        return Error{"format: expected \"" + std::string(kFormat) + "\""};
    const auto version = document.find("version");
    // A version written as 1.0 is a float to the JSON library and is refused. The type test must
    // come before get, which throws on a value that is no number.
    if (version == document.end() || !version->is_number_integer() || version->get<int64_t>() < 1)
        return Error{"version: expected a whole number from 1"};
    if (version->get<int64_t>() > kSaveFormatVersion) {
        return Error{"version: " + std::to_string(version->get<int64_t>()) +
                     " is a later game's; this one reads " + std::to_string(kSaveFormatVersion)};
    }
    const auto records = document.find("records");
    if (records == document.end() || !records->is_object())
        return Error{"records: expected an object"};

    // The first problem ends the reading. As nothing has been written by then, a document with one
    // bad record among many changes nothing.
    std::vector<Imported> imported;
    for (const auto& [name, value] : records->items()) {
        const std::string member = "records." + name;
        const SavedRecord* record = FindSavedRecord(name);
        if (!record) return Error{member + ": the game saves no such record"};
        if (record->kind == SavedRecord::Kind::Number) {
            constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
            constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
            // The parser holds whole numbers from 0 up as unsigned and negative ones as signed, so
            // each branch tests the one bound its values can cross. 2147483648 fails the first and
            // -2147483649 the second. Read as int64_t straight away, 18446744073709551615 would
            // turn into -1 and pass.
            const bool whole = value.is_number_integer() &&
                               (value.is_number_unsigned()
                                    ? value.get<uint64_t>() <= static_cast<uint64_t>(kHighest)
                                    : value.get<int64_t>() >= kLowest);
            if (!whole) return Error{member + ": expected a whole number of 32 bits"};
            imported.push_back({record, static_cast<int32_t>(value.get<int64_t>())});
            continue;
        }
        if (!value.is_object()) return Error{member + ": expected an object"};
        // The check reads text, so the value is written out again first. The same text is then
        // kept for the save, so what was checked is what gets stored.
        std::string text = storage::WriteText(value);
        if (auto problem = record->check(text, saves)) return Error{member + ": " + *problem};
        imported.push_back({record, std::move(text)});
    }
    return imported;
}

// The first N for which no aside file of that number exists yet, so no earlier one is lost.
int FreeAsideNumber(const storage::DataFolder& folder) {
    // One number serves the whole set of copies, so it must be free for the store and for every
    // folder record alike. With the store's copy 1 and a folder file's copy 2 present, the answer
    // is 3.
    for (int n = 1;; ++n) {
        const std::string suffix = ".before-import-" + std::to_string(n);
        bool taken = folder.Exists(storage::PreferenceStore::kFileName + suffix);
        for (const SavedRecord& record : SavedRecords())
            taken = taken || (!IsPreference(record) && folder.Exists(record.name + suffix));
        if (!taken) return n;
    }
}

}  // namespace

int ExportSaves(const storage::Storage& saves, const fs::path& file, std::ostream& out,
                std::ostream& err) {
    storage::PreferenceStore& preferences = saves.preferences;
    Document records = Document::object();
    for (const SavedRecord& record : SavedRecords()) {
        std::optional<std::string> text;
        if (IsPreference(record)) {
            // Asked before the read, so that a record never saved is left out of the document
            // instead of being exported with a default value.
            if (!preferences.HasKey(record.name)) continue;
            // A value of another kind is set aside by the read itself, with its log line.
            if (record.kind == SavedRecord::Kind::Number) {
                const int32_t number = preferences.GetInt(record.name);
                // Asked again because the read removes a value of the wrong kind. If the key has
                // gone, control falls through to the failure below, so a Number never reaches the
                // check further down, where its function pointer is null.
                if (preferences.HasKey(record.name)) {
                    records[record.name] = number;
                    continue;
                }
            } else {
                text = preferences.GetString(record.name);
            }
            // Reached by a Record after its read, and by a Number only when its key has vanished.
            // Past this point text is set for a preference.
            if (!preferences.HasKey(record.name)) {
                return Fail(err, kUnusableSaves,
                            std::string(record.name) +
                                " does not read back; it is kept aside under " + record.name +
                                ".unreadable, and nothing is exported");
            }
        } else {
            if (!saves.folder.Exists(record.name)) continue;
            text = saves.folder.ReadAllText(record.name);
            if (!text) {
                return Fail(
                    err, kUnusableSaves,
                    "cannot read " + saves.folder.Join(record.name) + ", and nothing is exported");
            }
        }
        // One record that fails its check stops the whole export. The file has not been touched
        // yet, so an earlier export under the same name survives.
        if (auto problem = record.check(*text, saves)) {
            return Fail(err, kUnusableSaves,
                        std::string(record.name) + " does not read back (" + *problem +
                            "): the game keeps it aside at its next start; export after that");
        }
        // It read as the record it is, so it is JSON.
        records[record.name] = Document::parse(*text, nullptr, false);
    }
    // Keys in the store that match no listed record do not fail the export; they are named in the
    // closing line so the user knows they are not in the document.
    std::vector<std::string> leftOut;
    for (const auto& [key, value] : preferences.Entries())
        if (!FindSavedRecord(key)) leftOut.push_back(key);

    const Document document = {{"format", kFormat},
                               {"version", kSaveFormatVersion},
                               {"game", std::string(GameVersion())},
                               {"records", records}};
    // Text that is not valid UTF-8 would make dump throw; the replace handler puts a substitution
    // character there instead.
    const std::string text =
        document.dump(2, ' ', false, Document::error_handler_t::replace) + "\n";
    if (auto problem = storage::WriteWholeFile(file, text, storage::Durability::Durable))
        return Fail(err, kUnusableSaves, *problem);
    out << "exported " << records.size() << " saved records to " << file.string();
    if (!leftOut.empty()) out << "; left out, as no record the game reads: " << ListOf(leftOut);
    out << "\n";
    return 0;
}

int ImportSaves(const storage::Storage& saves, const fs::path& file, std::ostream& out,
                std::ostream& err) {
    const storage::Result<std::string> text = storage::ReadWholeFile(file, kMaxDocumentBytes);
    if (!text)
        return Fail(err, kUnreadableFile, text.ErrorMessage() + "; the saves are as they were");
    // With exceptions turned off, text that is not JSON comes back as a discarded value, which
    // must be tested before any use.
    const Document document = Document::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        return Fail(err, kUnreadableFile, file.string() + ": not JSON; the saves are as they were");
    }
    const storage::Result<std::vector<Imported>> imported = ReadDocument(document, saves);
    if (!imported) {
        return Fail(
            err, kUnreadableFile,
            file.string() + ": " + imported.ErrorMessage() + "; the saves are as they were");
    }

    // The saves as they are now go aside first, whole.
    storage::DataFolder& folder = saves.folder;
    storage::PreferenceStore& preferences = saves.preferences;
    // Chosen once, before the first copy is made, so that all copies of this import share a
    // suffix. Asking again after a copy would give the next number.
    const std::string suffix = ".before-import-" + std::to_string(FreeAsideNumber(folder));
    const std::string preferencesAside = storage::PreferenceStore::kFileName + suffix;
    if (auto problem = preferences.CopyTo(folder.Join(preferencesAside))) {
        return Fail(err, kUnusableSaves,
                    "the saves cannot be kept aside (" + *problem + "); nothing is imported");
    }
    // Collects the paths of the copies for the closing line and for the failures that come after
    // the saves begin to change.
    std::vector<std::string> kept = {folder.Join(preferencesAside)};
    for (const SavedRecord& record : SavedRecords()) {
        // A folder record that does not exist has nothing to keep, so it gets no copy.
        if (IsPreference(record) || !folder.Exists(record.name)) continue;
        const std::string aside = record.name + suffix;
        const std::optional<std::string> old = folder.ReadAllText(record.name);
        // Nothing has been replaced when this fails. Copies already made stay, so the next import
        // takes a higher number.
        if (!old || !folder.WriteAllText(aside, *old)) {
            return Fail(err, kUnusableSaves,
                        "cannot keep " + folder.Join(record.name) + " aside; nothing is imported");
        }
        kept.push_back(folder.Join(aside));
    }

    // The store goes from the old saves to the new in one commit.
    std::set<std::string> importedKeys;
    for (const Imported& entry : *imported) importedKeys.insert(entry.record->name);
    // From here the deletions and settings gather until CommitHeldChanges, so the store is not
    // left with some old keys gone and the new ones not yet in.
    preferences.HoldChanges();
    // Removes whatever the document does not hold, including keys that match no listed record. An
    // old value left behind would otherwise mix with the imported ones.
    for (const auto& [key, value] : preferences.Entries())
        if (!importedKeys.count(key)) preferences.DeleteKey(key);
    for (const Imported& entry : *imported) {
        if (!IsPreference(*entry.record)) continue;
        if (const auto* number = std::get_if<int32_t>(&entry.value)) {
            preferences.SetInt(entry.record->name, *number);
        } else {
            preferences.SetString(entry.record->name, std::get<std::string>(entry.value));
        }
    }
    // The store is committed before any folder file changes, so a failure here leaves those files
    // as they were.
    if (!preferences.CommitHeldChanges()) {
        return Fail(err, kUnusableSaves,
                    "cannot write the imported records to " +
                        folder.Join(storage::PreferenceStore::kFileName) +
                        " now; the saves before the import are kept in " + ListOf(kept));
    }
    for (const SavedRecord& record : SavedRecords()) {
        if (IsPreference(record)) continue;
        bool written = true;
        // The match below compares addresses, which works because FindSavedRecord and this loop
        // use the same list. A folder record the document lacks is deleted, so that no old file
        // stays beside the new saves.
        if (importedKeys.count(record.name)) {
            for (const Imported& entry : *imported)
                if (entry.record == &record)
                    written = folder.WriteAllText(record.name, std::get<std::string>(entry.value));
        } else {
            written = folder.Delete(record.name);
        }
        // The store already holds the imported records by now and is not turned back, so the
        // message names the copies of the earlier saves.
        if (!written) {
            return Fail(err, kUnusableSaves,
                        "cannot write " + folder.Join(record.name) +
                            "; the saves before the import are kept in " + ListOf(kept));
        }
    }
    out << "imported " << imported->size() << " saved records from " << file.string()
        << "; the saves before the import are kept in " << ListOf(kept) << "\n";
    return 0;
}
