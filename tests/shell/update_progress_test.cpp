/*
 * Tests the update progress screen: update_percent turns a done/total pair into a truncated
 * percentage, and draw_update_progress draws one frame of text, outline and bar and presents it.
 * The fixture uses a 1920x1080 device at unit scale, so the recorded coordinates can be compared
 * exactly.
 */
#include "shell/update_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "files/settings.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "tests/support/game_fixture.h"

namespace {

class UpdateProgress : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        gfx::device_create(nullptr, {1920, 1080, 0});
        shell::create_drawing_objects();
        shell::create_main_font(50);
        // A scale of 1, no letterbox offset and cleared records make the coordinates and counts
        // below exact.
        shell::display_scale = 1.0f;
        shell::letterbox_offset = 0;
        record::clear();
    }
    void TearDown() override
    {
        // Restores the shared letterbox offset and language globals for the tests that follow.
        shell::letterbox_offset = 60.0f;
        files::language = 1;
        gfx::device_release();
        GameTest::TearDown();
    }
    static std::vector<std::string> lines_of(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& l : record::lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(UpdateProgress, PercentIsTruncated)
{
    // The division truncates: 33 of 34 is 97.06, giving 97, and 1 of 3 gives 33. A zero total
    // gives 0 instead of dividing by zero.
    const int cases[][3] = {{0, 34, 0}, {17, 34, 50}, {33, 34, 97}, {34, 34, 100}, {1, 3, 33}, {57, 100, 57}, {2, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(shell::update_percent(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST_F(UpdateProgress, OneFrameOfTextOutlinesAndBar)
{
    files::language = 0;
    shell::draw_update_progress(17, 34);
    std::vector<std::string> texts = lines_of("gfx.font_draw");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("colour=FFC36B2F text=Updating graphical data of the game, please wait..."), std::string::npos);
    EXPECT_NE(texts[1].find(",420 colour=FFC36B2F text=50 %"), std::string::npos);
    std::vector<std::string> outline = lines_of("gfx.line colour=FFC36B2F");
    ASSERT_EQ(outline.size(), 12u);
    EXPECT_EQ(outline[0], "gfx.line colour=FFC36B2F points=454,499 454,581");
    EXPECT_EQ(outline[11], "gfx.line colour=FFC36B2F points=1464,501 1464,579");
    std::vector<std::string> bar = lines_of("gfx.line colour=FF0065BB");
    // At 17 of 34 (50 %) the bar spans x 460 to 960, half of its 1000-pixel width; at 34 of 34 it
    // reaches 1460.
    ASSERT_EQ(bar.size(), 71u);  // rows 505 to 575
    EXPECT_EQ(bar.front(), "gfx.line colour=FF0065BB points=460,505 960,505");
    EXPECT_EQ(bar.back(), "gfx.line colour=FF0065BB points=460,575 960,575");
    EXPECT_EQ(record::count("gfx.present"), 1);

    files::language = 1;
    record::clear();
    shell::draw_update_progress(34, 34);
    EXPECT_NE(lines_of("gfx.font_draw")[0].find("text=Aktualizace grafických dat hry, čekejte prosím..."),
              std::string::npos);
    EXPECT_EQ(lines_of("gfx.line colour=FF0065BB").front(), "gfx.line colour=FF0065BB points=460,505 1460,505");

    record::clear();
    // A zero total draws nothing, not even a present.
    shell::draw_update_progress(0, 0);
    EXPECT_TRUE(record::lines().empty());
}

}  // namespace
