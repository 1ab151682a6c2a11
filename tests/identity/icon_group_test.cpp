// The icon file's directory as the window and the executable's icon group
// use it: every entry with its image's bytes, and the group form in which
// each entry ends in its image's number.
#include "forms/icon_file.h"
#include "icon_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using identity_test::u32;

std::vector<std::uint8_t> program_icon() {
    return identity_test::read_file(BREVON_ICON_FILE);
}

std::uint32_t u16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

TEST(IconDirectory, ListsTheProgramIconsEightImagesWithTheirBytes) {
    const std::vector<std::uint8_t> file = program_icon();
    const auto entries = forms::read_icon_directory(file);
    ASSERT_EQ(entries.size(), 8u);
    const int sizes[] = {32, 16, 48, 32, 16, 48, 32, 16};
    const int depths[] = {4, 4, 8, 8, 8, 32, 32, 32};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].width, sizes[i]) << i;
        EXPECT_EQ(entries[i].height, sizes[i]) << i;
        EXPECT_EQ(entries[i].bit_count, depths[i]) << i;
        const std::size_t at = 6 + 16 * i;
        EXPECT_EQ(entries[i].image.data(), file.data() + u32(file, at + 12)) << i;
        EXPECT_EQ(entries[i].image.size(), u32(file, at + 8)) << i;
    }
}

TEST(IconDirectory, OfAFileThatIsNotWholeIsEmpty) {
    const std::vector<std::uint8_t> file = program_icon();
    for (std::size_t size :
         {std::size_t{0}, std::size_t{5}, std::size_t{6 + 16 * 8 - 1}, file.size() - 1}) {
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + size);
        EXPECT_TRUE(forms::read_icon_directory(cut).empty()) << size;
    }
    std::vector<std::uint8_t> cursor = file;
    cursor[2] = 2; // a cursor file, not an icon file
    EXPECT_TRUE(forms::read_icon_directory(cursor).empty());
}

TEST(IconGroup, NumbersTheImagesInOrderAndKeepsTheirDescription) {
    const std::vector<std::uint8_t> file = program_icon();
    const auto entries = forms::read_icon_directory(file);
    const std::vector<std::uint8_t> group = forms::icon_group_directory(entries, 30001);
    ASSERT_EQ(group.size(), 6u + 14u * entries.size());
    EXPECT_EQ(u16(group, 0), 0u);
    EXPECT_EQ(u16(group, 2), 1u);
    EXPECT_EQ(u16(group, 4), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t group_entry = 6 + 14 * i;
        const std::size_t file_entry = 6 + 16 * i;
        // Width, height, colours, reserved, planes, depth and size as in
        // the file; then the number instead of the offset.
        for (std::size_t b = 0; b < 12; ++b)
            EXPECT_EQ(group[group_entry + b], file[file_entry + b]) << i << ':' << b;
        EXPECT_EQ(u16(group, group_entry + 12), 30001u + i) << i;
    }
}

} // namespace
