// Seeds of HTML text with style sheets: tags, entities, classes and images, with cut copies; a tag of
// 600 characters, a rule cut inside its block and sizes at and below zero.
#include "SeedFolders.h"

#include <string>

namespace fuzzseeds {

void writeHtmlTextSeeds(const SeedFolders& folders) {
    const std::string css = ".big {font-size:30px; color:#00FF00}\n.it{font-style:italic;font-weight:bold}";
    const std::string inputs[] = {
        css + '\0' + "<p class='big'>a &amp; b</p><p><b>c</b> <i>d</i> <u>e</u><br/>f</p>",
        css + '\0' + "<font face=\"X\" color=\"#F00\" size=\"+2\">x</font><span class=\"it\">y</span>",
        std::string(".a{b:c}") + '\0' + "<img src=\"pic\" width=\"10\" height='5'>&lt;b&gt;&nbsp;z",
    };
    int n = 0;
    for (const std::string& input : inputs) {
        const std::string name = "html-" + std::to_string(n++);
        folders.seed("html_text", name, input);
        for (size_t cut = 1; cut < input.size(); cut += 5)
            folders.regression("html_text", name + "-cut-" + std::to_string(cut), input.substr(0, cut));
    }
    folders.regression("html_text", "long-tag", std::string(1, '\0') + "<font face=\"" + std::string(600, 'x') + "\">a");
    folders.regression("html_text", "rule-cut", ".a{color:#FFF; font-si");
    folders.regression("html_text", "sizes", std::string(1, '\0') + "<font size=\"-20\">a<font size=\"0%\">b");
}

} // namespace fuzzseeds
