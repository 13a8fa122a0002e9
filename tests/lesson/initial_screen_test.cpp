#include "lesson/lesson.h"
#include "recording_picture.h"

#include <gtest/gtest.h>

using namespace lesson;

TEST(InitialScreen, StartUpShowsOnlyTheTriangle)
{
    RecordingPicture picture;
    Lesson l(picture);
    l.Form1_Load();
    int visible = 0;
    forEachShape(l.board, [&](const auto& s) { visible += s.Visible ? 1 : 0; });
    EXPECT_EQ(visible, 6);
    EXPECT_EQ(picture.clears, 1);
}
