// The shipped icon files, the Qt resource the window loads its icon from, and the Windows
// resources as the resource compiler sees them (sitomer.rc compiled to a .res by ctest).
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A file that does not open fails the test but still returns an empty string, because gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ResourcePath(const std::string& name) {
    return std::string(SITOMER_RESOURCES_DIR) + "/" + name;
}

// Little-endian reads that fail the test instead of reading past the end.
struct Reader {
    // Held by reference, so the string must outlive the Reader.
    const std::string& bytes;

    uint32_t At(size_t offset, size_t width) const {
        // The 0 returned after a failure also ends the loops that read with it: it passes for the
        // NUL in Utf16z and for a zero length in ParseVersionNode.
        if (offset + width > bytes.size()) {
            ADD_FAILURE() << "read past the end at " << offset;
            return 0;
        }
        uint32_t value = 0;
        // Goes from the last byte to the first, so the bytes 05 04 give 0x0405. The cast keeps
        // bytes from 0x80 up from being sign-extended into the higher bits.
        for (size_t i = width; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    }
    uint32_t U8(size_t offset) const { return At(offset, 1); }
    uint32_t U16(size_t offset) const { return At(offset, 2); }
    uint32_t U32(size_t offset) const { return At(offset, 4); }

    // A NUL-terminated UTF-16 string at offset; end receives the offset past the NUL.
    std::u16string Utf16z(size_t offset, size_t& end) const {
        std::u16string text;
        while (offset + 2 <= bytes.size()) {
            const auto unit = static_cast<char16_t>(U16(offset));
            offset += 2;
            if (unit == 0)
                break;
            text += unit;
        }
        // The offset is a copy, so a caller may pass one variable as both arguments, as ParseRes
        // does. Without a NUL, end is where the last whole unit stopped.
        end = offset;
        return text;
    }
};

// Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8. Offsets count from the start of the
// buffer being read.
size_t Align4(size_t offset) {
    return (offset + 3) & ~size_t{3};
}

std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

TEST(IconFile, IsOne32x32ImageIn16ColoursWithAndMask) {
    const std::string ico = ReadFile(ResourcePath("sitomer.ico"));
    const Reader r{ico};
    EXPECT_EQ(r.U16(0), 0u); // reserved
    EXPECT_EQ(r.U16(2), 1u); // type: icon
    ASSERT_EQ(r.U16(4), 1u); // one image

    // Directory entry.
    EXPECT_EQ(r.U8(6), 32u);
    EXPECT_EQ(r.U8(7), 32u);
    EXPECT_EQ(r.U8(8), 16u);  // colours
    EXPECT_EQ(r.U16(10), 1u); // planes
    EXPECT_EQ(r.U16(12), 4u); // bits per pixel
    const uint32_t size = r.U32(14);
    const uint32_t offset = r.U32(18);
    // The 6-byte file header and one 16-byte directory entry put the image at 22. The later
    // offsets build on this, so a mismatch ends the test.
    ASSERT_EQ(offset, 22u);
    // Header, 16-colour palette, 4-bit image and 1-bit AND mask, rows padded to 32 bits.
    ASSERT_EQ(size, 40u + 16 * 4 + 32 * 16 + 32 * 4);
    // Nothing may follow the image: 40 + 64 + 512 + 128 bytes make 744, and the whole file is 766.
    ASSERT_EQ(ico.size(), offset + size);

    // The image's own header: height counts the image and the mask.
    EXPECT_EQ(r.U32(offset), 40u);
    EXPECT_EQ(r.U32(offset + 4), 32u);
    EXPECT_EQ(r.U32(offset + 8), 64u);
    EXPECT_EQ(r.U16(offset + 14), 4u);
    EXPECT_EQ(r.U32(offset + 16), 0u); // uncompressed

    // The mask (rows bottom-up) leaves the rounded corners transparent and the middle opaque.
    const size_t mask = offset + 40 + 16 * 4 + 32 * 16;
    // A mask row takes 4 bytes and its leftmost pixel is the highest bit. Pixel (0, 0) is
    // therefore bit 7 of byte 124, in the last row stored.
    const auto transparent = [&](int x, int y) {
        return (r.U8(mask + (31 - y) * 4 + x / 8) >> (7 - x % 8) & 1) == 1;
    };
    EXPECT_TRUE(transparent(0, 0));
    EXPECT_TRUE(transparent(31, 31));
    EXPECT_FALSE(transparent(16, 16));
}

// Each hicolor size, as scripts/make-icon draws it; the window takes every one of them.
const std::vector<int> IconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

TEST(QtResource, HoldsEveryIconSizeAndNothingElse) {
    QStringList expected;
    for (int size : IconSizes)
        expected << QStringLiteral("%1.png").arg(size);
    QStringList held = QDir(QStringLiteral(":/icons")).entryList(QDir::Files);
    // Both lists are sorted as text, which puts "128.png" before "16.png", so the order of
    // IconSizes does not matter.
    expected.sort();
    held.sort();
    EXPECT_EQ(held, expected);

    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        const QString name = QStringLiteral(":/icons/%1.png").arg(size);
        const QImage icon(name);
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        const std::string file = ResourcePath("icons/" + std::to_string(size) + ".png");
        // Compares the decoded images, not the bytes of the PNG files.
        EXPECT_EQ(icon, QImage(QString::fromStdString(file)));
        // The tile's rounded corner is transparent, its middle opaque.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
}

// One entry of a 32-bit .res file; a type or a name is either a number or a text.
struct ResEntry {
    uint32_t typeId = 0;
    std::u16string typeName;
    uint32_t nameId = 0;
    std::u16string nameName;
    std::string data;
};

std::vector<ResEntry> ParseRes(const std::string& res) {
    const Reader r{res};
    std::vector<ResEntry> entries;
    size_t pos = 0;
    while (pos + 8 <= res.size()) {
        const uint32_t dataSize = r.U32(pos);
        const uint32_t headerSize = r.U32(pos + 4);
        // A header size below 8 is refused because the position might not move: with both sizes 0
        // the loop would never end.
        if (pos + headerSize + dataSize > res.size() || headerSize < 8) {
            ADD_FAILURE() << "malformed resource entry at " << pos;
            break;
        }
        ResEntry entry;
        size_t field = pos + 8;
        // The type comes first, then the name, each in the same form. The pointers lead into the
        // local entry, so they are used before it is moved away.
        for (auto [id, name] : {std::pair{&entry.typeId, &entry.typeName},
                                std::pair{&entry.nameId, &entry.nameName}}) {
            // 0xFFFF marks a number in the next 16 bits, 4 bytes in all; anything else is already
            // the first character of a text.
            if (r.U16(field) == 0xFFFF) {
                *id = r.U16(field + 2);
                field += 4;
            } else {
                *name = r.Utf16z(field, field);
            }
        }
        entry.data = res.substr(pos + headerSize, dataSize);
        // Entries without data are left out, such as the empty one that opens a 32-bit .res file.
        if (dataSize != 0)
            entries.push_back(std::move(entry));
        // The next entry starts on a multiple of 4. After the last one this may pass the end of
        // the file, which ends the loop.
        pos = Align4(pos + headerSize + dataSize);
    }
    return entries;
}

// A node of VS_VERSIONINFO: key, value (text or bytes) and children.
struct VersionNode {
    std::u16string key;
    std::u16string text;
    std::string bytes;
    std::vector<VersionNode> children;
};

// Reads a node and, by recursion, its children. The position must be a multiple of 4 from the
// start of the reader's bytes, since padding is counted from there and not from the node.
VersionNode ParseVersionNode(const Reader& r, size_t pos) {
    VersionNode node;
    const size_t end = pos + r.U16(pos);
    const uint32_t valueLength = r.U16(pos + 2);
    const bool isText = r.U16(pos + 4) == 1;
    size_t at = 0;
    node.key = r.Utf16z(pos + 6, at);
    at = Align4(at);
    if (isText && valueLength > 0) {
        size_t ignored = 0;
        node.text = r.Utf16z(at, ignored);
        // The length of a text value counts UTF-16 units, hence the doubling, while that of a
        // binary value counts bytes. The step follows the declared length, not the place of the
        // NUL.
        at = Align4(at + valueLength * 2);
    } else if (!isText) {
        node.bytes = r.bytes.substr(at, valueLength);
        at = Align4(at + valueLength);
    }
    while (at < end && at < r.bytes.size()) {
        const uint32_t length = r.U16(at);
        // A zero length would leave the position unchanged and repeat the same child forever.
        if (length == 0)
            break;
        node.children.push_back(ParseVersionNode(r, at));
        at = Align4(at + length);
    }
    return node;
}

// Looks at direct children only and returns the first match. The pointer leads into the node's own
// vector, so the node must outlive it.
const VersionNode* Child(const VersionNode& node, const std::u16string& key) {
    for (const VersionNode& child : node.children)
        if (child.key == key)
            return &child;
    return nullptr;
}

class WindowsResources : public testing::Test {
protected:
    // Runs once before the tests of the suite, which then only read the entries, so the pointers
    // from Find stay valid.
    static void SetUpTestSuite() { entries_ = ParseRes(ReadFile(SITOMER_RES_FILE)); }

    // When a name is given the id is ignored: a named entry keeps nameId 0, and that is what is
    // matched.
    static const ResEntry* Find(uint32_t type, uint32_t id, const std::u16string& name = {}) {
        for (const ResEntry& e : entries_)
            if (e.typeId == type && e.nameId == (name.empty() ? id : 0) && e.nameName == name)
                return &e;
        return nullptr;
    }

    static inline std::vector<ResEntry> entries_;
};

constexpr uint32_t RtIcon = 3;
constexpr uint32_t RtGroupIcon = 14;
constexpr uint32_t RtVersion = 16;
constexpr uint32_t RtManifest = 24;

TEST_F(WindowsResources, MainIconIsTheIcoImage) {
    const ResEntry* group = Find(RtGroupIcon, 0, u"MAINICON");
    ASSERT_NE(group, nullptr) << "no icon group named MAINICON";
    const Reader g{group->data};
    ASSERT_EQ(g.U16(4), 1u); // one image
    EXPECT_EQ(g.U8(6), 32u);
    EXPECT_EQ(g.U8(7), 32u);
    EXPECT_EQ(g.U8(8), 16u);
    EXPECT_EQ(g.U16(12), 4u);

    // The group's directory entry ends in a 16-bit resource ID where the .ico file has a 32-bit
    // offset; the image is a separate resource found by that ID.
    const ResEntry* image = Find(RtIcon, g.U16(18));
    ASSERT_NE(image, nullptr);
    // Skips the 22 bytes of header and directory, which the resource does not hold in the image
    // entry.
    EXPECT_EQ(image->data, ReadFile(ResourcePath("sitomer.ico")).substr(22));
}

TEST_F(WindowsResources, ManifestRequestsCommonControls6) {
    const ResEntry* manifest = Find(RtManifest, 1);
    ASSERT_NE(manifest, nullptr) << "no RT_MANIFEST resource with ID 1";
    EXPECT_EQ(manifest->data, ReadFile(ResourcePath("sitomer.manifest")));
    for (const char* needle : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                               "publicKeyToken=\"6595b64144ccf1df\"", "version=\"1.0.0.0\""}) {
        // The comparison above would also pass if both copies lacked these attributes, so they are
        // looked for separately.
        EXPECT_NE(manifest->data.find(needle), std::string::npos) << needle;
    }
}

TEST_F(WindowsResources, VersionInformationIsCzech1_2_0_0) {
    const ResEntry* version = Find(RtVersion, 1);
    ASSERT_NE(version, nullptr) << "no version information";
    const Reader r{version->data};
    const VersionNode root = ParseVersionNode(r, 0);
    EXPECT_EQ(Utf8(root.key), "VS_VERSION_INFO");

    // VS_FIXEDFILEINFO
    const Reader fixed{root.bytes};
    ASSERT_EQ(root.bytes.size(), 52u);
    EXPECT_EQ(fixed.U32(0), 0xFEEF04BDu);
    // The high 16 bits are the major number and the low 16 bits the minor one.
    EXPECT_EQ(fixed.U32(8), 0x00010002u);  // file version 1.2
    EXPECT_EQ(fixed.U32(12), 0x00000000u); // .0.0
    EXPECT_EQ(fixed.U32(16), 0x00010002u); // product version 1.2
    EXPECT_EQ(fixed.U32(20), 0x00000000u);
    EXPECT_EQ(fixed.U32(36), 1u); // VFT_APP

    const VersionNode* strings = Child(root, u"StringFileInfo");
    ASSERT_NE(strings, nullptr);
    // The next line takes the first child, so any other count must end the test here.
    ASSERT_EQ(strings->children.size(), 1u);
    const VersionNode& table = strings->children[0];
    // The key is the language 0405 and the code page 04E2, which is 1250, in hexadecimal; the
    // Translation value below holds the same pair.
    EXPECT_EQ(Utf8(table.key), "040504E2");

    // Keys in this order; the Czech legal notice checks the code page 1250 escapes.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CompanyName", ""},
        {"FileDescription", ""},
        {"FileVersion", "1.2.0.0"},
        {"InternalName", "Sitomer"},
        {"LegalCopyright", "Vývojáři projektu Sitomer"},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "sitomer.exe"},
        {"ProductName", "Sitomer"},
        {"ProductVersion", "1.2.0.0"},
    };
    std::vector<std::pair<std::string, std::string>> actual;
    for (const VersionNode& value : table.children)
        actual.emplace_back(Utf8(value.key), Utf8(value.text));
    // Comparing vectors of pairs also catches a changed order, a repeated key or an extra one.
    EXPECT_EQ(actual, expected);

    const VersionNode* vars = Child(root, u"VarFileInfo");
    ASSERT_NE(vars, nullptr);
    const VersionNode* translation = Child(*vars, u"Translation");
    ASSERT_NE(translation, nullptr);
    // This value is binary, so the parser leaves it in bytes and not in text; each 16-bit number
    // has its low byte first.
    EXPECT_EQ(translation->bytes, std::string("\x05\x04\xE2\x04", 4)); // 0x0405, 1250
}

} // namespace
