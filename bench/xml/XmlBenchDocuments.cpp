/*
 * Builds two XML texts by appending strings until a requested size is reached. Both generators
 * number their elements from loop counters and use nothing random, so a given target yields the
 * same bytes on every run. Output grows by whole scenes or windows, which keeps each document
 * well-formed wherever the growth stops.
 */
#include "bench/xml/XmlBenchDocuments.h"

namespace kt::bench {

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string N(long value) { return std::to_string(value); }

} // namespace

std::string MakeLargeDocument(size_t targetBytes) {
    std::string out = kDeclaration;
    out += "<world version=\"3\">\n";
    // The size is tested only between scenes, so the result overshoots the target by up to one
    // scene plus the closing tag. A target no larger than the header gives a root without scenes.
    for (long scene = 0; out.size() < targetBytes; ++scene) {
        out += "  <scene id=\"scene_" + N(scene) +
               "\" width=\"1024\" height=\"768\" music=\"music/theme_" + N(scene % 7) + ".ogg\">\n";
        for (long layer = 0; layer < 4; ++layer) {
            out += "    <layer name=\"layer_" + N(layer) + "\" depth=\"" + N(layer * 10) +
                   "\" parallax=\"0." + N(layer + 2) + "\">\n";
            for (long object = 0; object < 8; ++object) {
                // Unique over the document as long as 4 and 8 match the loop bounds: scene 1,
                // layer 2, object 3 gives (1 * 4 + 2) * 8 + 3 = 51, so x = 1887 % 1024 = 863 and y
                // = 2703 % 768 = 399.
                const long id = (scene * 4 + layer) * 8 + object;
                out += "      <object id=\"obj_" + N(id) + "\" x=\"" + N(id * 37 % 1024) +
                       "\" y=\"" + N(id * 53 % 768) + "\" image=\"scenes/s" + N(scene % 40) +
                       "/obj_" + N(object) + ".png\" visible=\"true\">\n";
                out += "        <name>Object " + N(object) + " of layer " + N(layer) + "</name>\n";
                // Objects 0 and 4 of each layer carry entity references and a two-byte UTF-8
                // character; the other six give the parsers plain text.
                if (object % 4 == 0)
                    out +=
                        "        <hint>Look closer &amp; you&apos;ll see the caf\xC3\xA9 "
                        "&quot;sign&quot;</hint>\n";
                else
                    out +=
                        "        <hint>A plain hint without references, just words to read "
                        "through</hint>\n";
                out += "        <action verb=\"use\" target=\"door_" + N(object) +
                       "\" sound=\"sounds/use.ogg\"/>\n";
                out += "      </object>\n";
            }
            out += "    </layer>\n";
        }
        out += "  </scene>\n";
    }
    out += "</world>\n";
    return out;
}

std::string MakeGuiDocument(size_t targetBytes) {
    static const char* const kKinds[] = {"button", "label", "slider", "checkbox", "image"};
    std::string out = kDeclaration;
    out += "<gui>\n";
    for (long window = 0; out.size() < targetBytes; ++window) {
        out += "  <window id=\"window_" + N(window) +
               "\" template=\"menu_window\" x=\"0\" y=\"0\" width=\"1024\" height=\"768\" "
               "image=\"gui/window_" +
               N(window) + "_bg.png\" modal=\"false\" fade_in=\"250\">\n";
        for (long widget = 0; widget < 12; ++widget) {
            // The divisor must equal the length of kKinds; widget 11 becomes a label.
            const char* kind = kKinds[widget % 5];
            // One operand has to be a std::string, because two char pointers cannot be added.
            out +=
                std::string("    <") + kind + " id=\"" + kind + "_" + N(widget) + "\" x=\"" +
                N(100 + widget * 13) + "\" y=\"" + N(120 + widget * 48) +
                "\" width=\"240\" height=\"40\" text=\"$" + kind + "_" + N(window) + "_" +
                N(widget) +
                "\" font=\"fonts/menu.fnt\" text_color=\"0xFFFFFFFF\" hover_color=\"0xFFFFD700\" "
                "pressed_color=\"0xFFC0A000\" sound_click=\"sounds/gui/click.ogg\" "
                "sound_hover=\"sounds/gui/hover.ogg\" enabled=\"true\" visible=\"true\" "
                "tooltip=\"$tip_" +
                N(widget) + "\"/>\n";
        }
        out += "  </window>\n";
    }
    out += "</gui>\n";
    return out;
}

} // namespace kt::bench
