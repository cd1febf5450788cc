// Reading a catalogue file's entries without building the catalogue.
#include "catalog/catalog_file_scan.h"

#include <deque>
#include <memory>
#include <string_view>

#include "catalog/catalog_file_fields.h"
#include "catalog/catalog_file_start.h"
#include "catalog/catalog_file_stream.h"
#include "catalog/extension_records.h"
#include "catalog/long_name_store.h"
#include "catalog/record_pool.h"

namespace velkor {

namespace {

// The description and keywords of one scratch record. The keywords stay where they were put
// as more come (a deque), so each new one is linked behind the last in constant time,
// however many "T" records an entry has.
struct Chains {
    DescLine lines[7]; // 255 characters in lines of 40
    std::deque<KeywordRec> keywords;

    void clear(DescLine*& description, KeywordRec*& keywordChain) {
        description = nullptr;
        keywordChain = nullptr;
        keywords.clear();
    }
    void describe(std::string_view text, DescLine*& description) {
        std::size_t n = 0;
        do {
            lines[n].text = padded<40>(text.substr(0, 40));
            lines[n].next = nullptr;
            if (n > 0)
                lines[n - 1].next = &lines[n];
            text.remove_prefix(text.size() < 40 ? text.size() : 40);
            ++n;
        } while (!text.empty() && n < 7);
        description = &lines[0];
    }
    void addKeywords(std::string_view text, KeywordRec*& keywordChain) {
        do {
            KeywordRec* last = keywords.empty() ? nullptr : &keywords.back();
            keywords.push_back({nullptr, padded<10>(text.substr(0, 10))});
            (last ? last->next : keywordChain) = &keywords.back();
            text.remove_prefix(text.size() < 10 ? text.size() : 10);
        } while (!text.empty());
    }
};

enum Level { Nothing, Volume, Subdir, File, Member };

class Scan {
  public:
    Scan(CatalogInput& in, CatalogEntries& entries)
        : in_(in), entries_(entries), wantsChains_(entries.wantsChains()) {}
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;
    ~Scan() {
        subdir_.pathTail = nullptr; // the tail and the chains are the scan's own
        releaseRecord(&subdir_);
        releaseRecord(&file_);
        releaseRecord(&member_);
    }

    CatalogScan run() {
        // The first volume is told only once the file shows that it is a catalogue file.
        CatalogStart start =
            readCatalogStart(in_, {.volume = [&] { return readVolume(); },
                                   .ownRecord = [&](std::uint8_t tag) { return readRecord(tag); },
                                   .extension =
                                       [&] {
                                           extended_[described_] = true;
                                           return readExtension(in_, owner());
                                       }});
        switch (start) {
        case CatalogStart::Catalog:
            break;
        case CatalogStart::Empty:
            return CatalogScan::Empty;
        case CatalogStart::NotCatalog:
            return CatalogScan::NotCatalog;
        case CatalogStart::CutShort:
            return ended();
        case CatalogStart::ReadError:
            return CatalogScan::ReadError;
        }
        std::uint8_t tag;
        while (in_.getByte(tag))
            if (!readRecord(tag))
                return ended();
        tellPending();
        finishVolume();
        return in_.readFailed ? CatalogScan::ReadError : CatalogScan::Read;
    }

  private:
    // A record cut short: what was complete before it is told.
    CatalogScan ended() {
        tellPending();
        finishVolume();
        return in_.readFailed ? CatalogScan::ReadError : CatalogScan::CutShort;
    }

    void tellPending() {
        switch (pending_) {
        case Volume:
            entries_.volume(volume_);
            break;
        case Subdir:
            entries_.subdir(volume_, subdir_);
            break;
        case File:
            entries_.file(volume_, subdir_, file_);
            break;
        case Member:
            entries_.member(volume_, subdir_, file_, member_);
            break;
        case Nothing:
            break;
        }
        pending_ = Nothing;
    }

    // A volume that named no subdirectory gets the root, as the reader gives it one.
    void finishVolume() {
        if (level_ < Volume || level_ >= Subdir || hadSubdir_)
            return;
        setPath("\\");
        forgetExtensions(Subdir, &subdir_);
        subdirChains_.clear(subdir_.description, subdir_.keywords);
        hadSubdir_ = true; // once, even when the file ends inside the next volume
        entries_.subdir(volume_, subdir_);
    }

    void setPath(std::string_view path) {
        path = path.substr(0, 67);
        subdir_.pathHead = path.substr(0, 23);
        subdir_.pathTail = nullptr;
        if (path.size() > 23) {
            tail_.text = path.substr(23);
            subdir_.pathTail = &tail_;
        }
    }

    bool readRecord(std::uint8_t tag) {
        switch (tag) {
        case 'V':
            tellPending();
            finishVolume();
            return readVolume();
        case 'S':
            tellPending();
            return readSubdir();
        case 'F':
            tellPending();
            return readFile();
        case 'A':
            tellPending();
            return readMember();
        case 'D':
            return readDescription();
        case 'T':
            return readKeywords();
        case ExtensionTag:
            extended_[described_] = true;
            return readExtension(in_, owner()) != ExtensionRead::CutShort;
        default:
            return true; // not a tag: the next byte is read as one
        }
    }

    bool readVolume() {
        VolumeRec read; // no space past 2 GB nor identity from the volume before
        if (!getVolumeFields(in_, read))
            return false;
        volume_ = read;
        volumeChains_.clear(volume_.description, volume_.keywords);
        level_ = Volume;
        hadSubdir_ = false;
        describe(Volume);
        return true;
    }

    bool readSubdir() {
        ShortString<255> path;
        if (!in_.getText(path))
            return false;
        if (level_ < Volume) {
            describe(Nothing);
            return true;
        }
        setPath(path.view());
        forgetExtensions(Subdir, &subdir_);
        subdirChains_.clear(subdir_.description, subdir_.keywords);
        level_ = Subdir;
        hadSubdir_ = true;
        describe(Subdir);
        return true;
    }

    bool readFile() {
        if (!getEntryFields(in_, level_ >= Subdir ? &file_ : nullptr))
            return false;
        if (level_ < Subdir) {
            describe(Nothing);
            return true;
        }
        forgetExtensions(File, &file_);
        fileChains_.clear(file_.description, file_.keywords);
        level_ = File;
        describe(File);
        return true;
    }

    bool readMember() {
        // Without a file to belong to, the record is read as a first member, kind byte and all.
        bool first = level_ != Member;
        std::uint8_t kindByte = 0;
        if (first && !in_.getByte(kindByte))
            return false;
        if (!getEntryFields(in_, level_ >= File ? &member_ : nullptr))
            return false;
        if (level_ < File) {
            describe(Nothing);
            return true;
        }
        if (first)
            kind_ = memberKindFrom(kindByte);
        member_.memberKind = kind_;
        forgetExtensions(Member, &member_);
        memberChains_.clear(member_.description, member_.keywords);
        level_ = Member;
        describe(Member);
        return true;
    }

    // A D or T record's text, handed to the chains of the record it describes.
    template <class Add> bool readChainText(Add add) {
        if (!wantsChains_)
            return in_.skipText(); // nothing asks for it
        ShortString<255> text;
        if (!in_.getText(text))
            return false;
        if (Chains* chains = describedChains())
            add(*chains, text.view());
        return true;
    }

    bool readDescription() {
        return readChainText([this](Chains& chains, std::string_view text) {
            chains.describe(text, *description_);
        });
    }

    bool readKeywords() {
        return readChainText([this](Chains& chains, std::string_view text) {
            chains.addKeywords(text, *keywords_);
        });
    }

    // A scratch record keeps a long name or a full size only from an extension record read
    // after it; the stores are asked to forget them only then, not for every record.
    void forgetExtensions(Level level, const SubdirRec* record) {
        if (!extended_[level])
            return;
        clearLongName(record);
        extended_[level] = false;
    }
    void forgetExtensions(Level level, const FileRec* record) {
        if (!extended_[level])
            return;
        clearLongName(record);
        forgetFileSize(record);
        extended_[level] = false;
    }

    // What the extension records after the latest record belong to.
    ExtensionOwner owner() {
        ExtensionOwner o;
        switch (described_) {
        case Volume:
            o.volume = &volume_;
            break;
        case Subdir:
            o.subdir = &subdir_;
            break;
        case File:
            o.entry = &file_;
            break;
        case Member:
            o.entry = &member_;
            break;
        case Nothing:
            break;
        }
        return o;
    }

    // The entry the next "D" and "T" belong to, and the one told when the next entry begins.
    void describe(Level level) {
        pending_ = level;
        described_ = level;
        switch (level) {
        case Volume:
            description_ = &volume_.description;
            keywords_ = &volume_.keywords;
            break;
        case Subdir:
            description_ = &subdir_.description;
            keywords_ = &subdir_.keywords;
            break;
        case File:
            description_ = &file_.description;
            keywords_ = &file_.keywords;
            break;
        case Member:
            description_ = &member_.description;
            keywords_ = &member_.keywords;
            break;
        case Nothing:
            description_ = nullptr;
            keywords_ = nullptr;
            break;
        }
    }
    Chains* describedChains() {
        switch (described_) {
        case Volume:
            return &volumeChains_;
        case Subdir:
            return &subdirChains_;
        case File:
            return &fileChains_;
        case Member:
            return &memberChains_;
        default:
            return nullptr;
        }
    }

    CatalogInput& in_;
    CatalogEntries& entries_;
    bool wantsChains_;
    VolumeRec volume_;
    // From the pools, as only their records can keep a long name; given back at the end.
    SubdirRec& subdir_ = *newSubdirRec();
    PathTail tail_;
    FileRec& file_ = *newFileRec();
    FileRec& member_ = *newFileRec();
    Chains volumeChains_, subdirChains_, fileChains_, memberChains_;
    Level level_ = Nothing;   // the deepest level a record may attach below
    Level pending_ = Nothing; // the entry read and not yet told
    Level described_ = Nothing;
    DescLine** description_ = nullptr;
    KeywordRec** keywords_ = nullptr;
    MemberKind kind_ = NotMember;
    bool hadSubdir_ = false;
    bool extended_[Member + 1] = {}; // by level: an extension record was read for it
};

} // namespace

CatalogScan scanCatalogFile(int fd, CatalogEntries& entries) {
    auto in = std::make_unique<CatalogInput>();
    in->restart(fd);
    Scan scan(*in, entries);
    return scan.run();
}

} // namespace velkor
