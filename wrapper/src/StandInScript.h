#pragma once
#include "wrapper/src/MovieControl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wrapper {

// The stand-in movie's file: a script, one rule a line:
//
//   #stand-in movie                        first line, as it stands
//   colour RRGGBB                          the movie's flat colour
//   picture <x> <y> <file>                 shows a picture from the start
//   at <ms> send <request>                 the movie calls the wrapper at that time
//   on <function> [<argument>] <action>    answers a call of the wrapper
//   click <x> <y> <width> <height> <action>    answers a left click in that area
//   returned <value> <action>              the wrapper answered a request of the movie with
//                                          this value ("<true/>", "<false/>")
//   when <file> <rule>                     an on, click or returned rule that holds only
//   unless <file> <rule>                   while that picture is shown (or is not), as a
//                                          movie's own state would decide
//   end                                    last line: a script without it was cut short
//
// where an action is one of
//
//   send <request>                         calls the wrapper
//   show <x> <y> <file>                    shows a picture from then on
//   ignore                                 does nothing
//
// Lines starting with '#' and empty lines say nothing. A request is the whole invoke
// text, with \n, \r, \t and \\ for line breaks, tabs and backslashes. Places are in the
// movie's own pixels from its top left. Pictures are 24- or 32-bit BMP files named
// plainly, beside the movie file. A script is read whole or refused: a rule that is not
// understood, a picture that cannot be read, or a missing "end" refuses all of it.

struct SStandInAction {
    enum EKind { Ignore, Send, Show } Kind = Ignore;
    std::string Request;
    int X = 0, Y = 0;
    size_t Picture = 0; // in SStandInScript::Pictures
};

// A rule holds always, or only while a picture (named by its file) is shown, or is not.
struct SStandInCondition {
    std::string Picture; // empty: always
    bool Shown = true;
    size_t Line = 0;
};

struct SStandInScript {
    struct STimedRule {
        uint32_t AtMs;
        std::string Request;
    };
    struct SAnswerRule {
        std::string Function;
        bool AnyArgument;
        std::string Argument;
        SStandInAction Action;
        SStandInCondition When;
    };
    struct SClickRule {
        int X, Y, Width, Height;
        SStandInAction Action;
        SStandInCondition When;
    };
    struct SReturnRule {
        std::string Value;
        SStandInAction Action;
        SStandInCondition When;
    };

    uint32_t Colour = 0xFF3060A0;
    std::vector<STimedRule> Timed; // in time order
    std::vector<SAnswerRule> Answers;
    std::vector<SClickRule> Clicks;
    std::vector<SReturnRule> Returns;
    std::vector<SMoviePicture> Pictures;
    std::vector<std::string> PictureFiles; // each picture's file name
    std::vector<SStandInAction> Shown; // shown pictures, in the order they are drawn

    // Whether a rule of this condition holds with the pictures shown now.
    bool Holds(const SStandInCondition& when) const;
};

// The script in the file's bytes, its pictures from the folder (none without one). False
// when it cannot be read whole: why says what is wrong, and line which line (from 1; 0
// when it is the file as a whole).
bool ReadStandInScript(const std::string& bytes, const std::string& pictureFolder, SStandInScript& script,
                       size_t& line, std::string& why);

// Shows a picture from now on; one shown at the same place (x, y) gives way to it.
void ShowStandInPicture(std::vector<SStandInAction>& shown, const SStandInAction& action);

} // namespace wrapper
