/*
 * Plays a puzzle in which fifteen books are clicked in number order: the right one fades out while
 * its sign fades in, a wrong one fades out and back, and the puzzle is solved when the fifteenth
 * push ends. BooksObjects builds the layout, Books opens the puzzle on it, and the tests alternate
 * Click or Move with Frame, which moves the fades on. Clicks are ignored while a book moves, so
 * one push has to run out before the next click. Books count from 1 in object names and BookX, but
 * from 0 in GetBook and GetNextBook.
 */
#include "tests/game/minigames/puzzles/PuzzleTestSupport.h"

#include "game/minigames/puzzles/BooksMinigame.h"
#include "qe/objects/ClipObject.h"

namespace game::test {
namespace {

// Book k's area is 40 x 100 at (40 k, 200).
std::string BooksObjects()
{
    // Signs and clips share the name "light_k" and differ only by group, so the tests address them
    // by path, "signs_light/light_3" against "books_light/light_3".
    std::string books;
    std::string areas;
    std::string signs;
    std::string lights;
    for (int k = 1; k <= 15; ++k) {
        const std::string number = std::to_string(k);
        books += Picture("book" + number) + Picture("book" + number + "_push");
        areas += Polygon("area" + number, 40 * k, 200, 40, 100);
        signs += Picture("light_" + number);
        lights += Clip("light_" + number);
    }
    return Group("books", books) + Group("areas", areas) + Group("signs_light", signs) + Group("books_light", lights);
}

// Middle of the book's area across: book 3 covers 120 to 160 and gives 140. The y of 250 used with
// it is the middle of 200 to 300.
int BookX(int number) { return 40 * number + 20; }

class BooksTest : public PuzzleFixture<CBooksMinigame> {
protected:
    // Both fades are whole numbers of 16 ms frames, 10 for a click's push and 5 for a skip's, so
    // the tests can check opacities and states on the exact frame a fade ends.
    CBooksMinigame& Books(const std::string& arguments = Argument("fading_book_time", "160") +
                                                         Argument("fading_skip_time", "80") +
                                                         Argument("skip_casual_time", "1000"))
    {
        return Open("minigame_books", BooksObjects(), arguments);
    }
    float Opacity(const std::string& path) { return Object(path)->GetOpacity(); }
};

TEST_F(BooksTest, BooksInOrderSolveOnceWhenTheLastPushEnds)
{
    CBooksMinigame& books = Books();
    EXPECT_EQ(books.GetHintTarget(nullptr), Object("books/book1"));
    for (int number = 1; number <= 15; ++number) {
        SCOPED_TRACE(number);
        Click(BookX(number), 250);
        // Done is set by the click itself, before the fade has run; solving waits for the end of
        // the fade, as the checks after the second five frames show.
        EXPECT_TRUE(books.GetBook(number - 1).Done);
        EXPECT_FALSE(Hidden("signs_light/light_" + std::to_string(number)));
        Frame(5, 16); // half way through 160 ms
        EXPECT_NEAR(Opacity("books/book" + std::to_string(number)), 0.5f, 1e-4f);
        EXPECT_NEAR(Opacity("signs_light/light_" + std::to_string(number)), 0.5f, 1e-4f);
        EXPECT_EQ(CompleteCalls(), 0);
        Frame(5, 16);
        EXPECT_EQ(books.IsSolved(), number == 15);
        // The index stops at 14, the last book, instead of running past the end once book 15 is
        // in.
        EXPECT_EQ(books.GetNextBook(), std::min(number, 14));
    }
    EXPECT_TRUE(books.IsSolved());
    EXPECT_EQ(m_Play->Sounds, std::vector<std::string>(15, "slide_book"));
    ExpectSolvedOnce();
}

// Nothing is saved: a continued game has every book out again and no sign lit.
TEST_F(BooksTest, AContinuedGameHasEveryBookOutAndNoSignLit)
{
    Open("minigame_books", HiddenByData(BooksObjects(), {"<image id=\"light_", "<clip id=\"light_"}),
         Argument("fading_book_time", "160"));
    for (int number = 1; number <= 3; ++number) {
        Click(BookX(number), 250);
        Frame(10, 16);
    }
    // Makes sure a sign was lit before the reload, or finding it hidden afterwards would prove
    // nothing.
    ASSERT_FALSE(Hidden("signs_light/light_3"));

    CBooksMinigame& books = Reload();
    EXPECT_EQ(books.GetNextBook(), 0);
    for (int number = 1; number <= 15; ++number) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(books.GetBook(number - 1).Done);
        EXPECT_FALSE(Hidden("books/book" + std::to_string(number)));
        EXPECT_TRUE(Hidden("signs_light/light_" + std::to_string(number)));
        EXPECT_TRUE(Hidden("books_light/light_" + std::to_string(number)));
    }
    for (int number = 1; number <= 15; ++number) {
        Click(BookX(number), 250);
        Frame(10, 16);
    }
    ExpectSolvedOnce();
}

TEST_F(BooksTest, AWrongBookSlidesInAndComesBack)
{
    CBooksMinigame& books = Books();
    Click(BookX(3), 250);
    EXPECT_TRUE(books.IsBusy());
    EXPECT_FALSE(books.GetBook(2).Done);
    struct SStep {
        int Frames;
        float Opacity; // of book 3's picture
        bool Busy;
    };
    // Out and back take 160 ms each: after 80, 160, 240 and 320 ms the opacity is 0.5, 0, 0.5 and
    // 1, and only then is the puzzle free again.
    const SStep steps[] = {{5, 0.5f, true}, {5, 0.0f, true}, {5, 0.5f, true}, {5, 1.0f, false}};
    for (const SStep& step : steps) {
        // Book 1 is the right next book, so only the movement of book 3 can be the reason its
        // click is refused.
        Click(BookX(1), 250); // ignored while a book moves
        EXPECT_FALSE(books.GetBook(0).Done);
        Frame(step.Frames, 16);
        EXPECT_NEAR(Opacity("books/book3"), step.Opacity, 1e-4f);
        EXPECT_EQ(books.IsBusy(), step.Busy);
    }
    EXPECT_EQ(books.GetNextBook(), 0);
    EXPECT_EQ(m_Play->Sounds.size(), 1u);
}

TEST_F(BooksTest, ADoneBookIgnoresClicksAndHovering)
{
    CBooksMinigame& books = Books();
    EXPECT_TRUE(Move(BookX(2), 250));
    EXPECT_TRUE(dynamic_cast<qe::CClipObject*>(Object("books_light/light_2"))->IsPlaying());
    EXPECT_FALSE(Move(BookX(2), 600));
    Click(BookX(1), 250);
    Frame(10, 16);
    EXPECT_FALSE(Move(BookX(1), 250));
    // A click on a done book starts no movement and adds no sound to the one from its push.
    Click(BookX(1), 250);
    EXPECT_FALSE(books.IsBusy());
    EXPECT_EQ(m_Play->Sounds.size(), 1u);
}

TEST_F(BooksTest, SkipPushesTheRestOneAfterAnother)
{
    CBooksMinigame& books = Books();
    Click(BookX(1), 250);
    Frame(10, 16);
    books.Skip();
    Click(BookX(2), 250); // ignored while skipping
    EXPECT_EQ(m_Play->Sounds.size(), 1u);
    // Fourteen books of 80 ms one after another: each starts in the frame the one before
    // it ends, so five frames for the first and four for each of the others.
    int frames = 0;
    for (int number = 2; number <= 15; ++number) {
        SCOPED_TRACE(number);
        // The limit of 100 frames ends the loop if a book is never pushed, so the test fails on
        // the count below instead of hanging.
        while (!books.GetBook(number - 1).Done && frames < 100) {
            Frame(1, 16);
            ++frames;
        }
        EXPECT_EQ(books.GetNextBook(), number - 1);
    }
    while (!books.IsSolved() && frames < 100) {
        Frame(1, 16);
        ++frames;
    }
    EXPECT_EQ(frames, 5 + 13 * 4);
    ExpectSolvedOnce();
}

TEST_F(BooksTest, SkipDuringAWrongBooksReturnPushesItForGood)
{
    Books();
    ChargeSkip(1000);
    Click(BookX(2), 250);
    // 176 ms: 160 to go in and 16 of the way back.
    Frame(11, 16); // in, and on its way back out
    ExpectSkipTakesNoInput();
    for (int number = 1; number <= 15; ++number) {
        SCOPED_TRACE(number);
        EXPECT_FLOAT_EQ(Opacity("books/book" + std::to_string(number)), 0.0f);
        EXPECT_FLOAT_EQ(Opacity("signs_light/light_" + std::to_string(number)), 1.0f);
    }
}

TEST_F(BooksTest, NoFadingTimesPushInOneFrame)
{
    CBooksMinigame& books = Books("");
    Click(BookX(1), 250);
    Frame();
    EXPECT_FLOAT_EQ(Opacity("books/book1"), 0.0f);
    EXPECT_FALSE(books.IsBusy());
    // Book 2 is next, so book 5 is wrong and needs two frames, one to go in and one to come back.
    Click(BookX(5), 250);
    Frame(2);
    EXPECT_FLOAT_EQ(Opacity("books/book5"), 1.0f);
    EXPECT_FALSE(books.IsBusy());
}

} // namespace
} // namespace game::test
