// Writes the benchmark's corpus: prose-like lines of varied length with mixed line ends and
// about one word in forty accented or non-Latin, or one long run with no line end and no
// space; or one of the hostile inputs that once made a mode crawl (a single long line of
// multi-byte words, NULs, bytes that are not UTF-8, lone CRs), each beside plain ASCII
// words of the same size to compare with. Deterministic, so figures taken on different days
// compare.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // Units repeated to the size asked, as one line with no line end.
    const struct
    {
        const char* kind;
        std::vector<std::string> units;
    } repeated[] = {
        {"ascii-line", {"lorem ", "ipsum ", "dolor ", "sit ", "amet "}},
        {"cyrillic-line", {"привет ", "мир ", "слово ", "текст ", "длинное "}},
        {"accented-line", {"été ", "déjà ", "où ", "français ", "élève "}},
        {"nul", {std::string(64, '\0')}},
        {"invalid", {"\xff\xfe\x80 ", "\xc0\xaf", "\xed\xa0\x80 "}},
        {"lone-cr", {"a\r", "bc d\r", "\r"}},
    };
    bool known =
        argc == 4 && (std::strcmp(argv[1], "prose") == 0 || std::strcmp(argv[1], "solid") == 0);
    for (const auto& r : repeated)
        known = known || (argc == 4 && std::strcmp(argv[1], r.kind) == 0);
    if (!known) {
        std::fprintf(stderr,
                     "usage: %s prose|solid|ascii-line|cyrillic-line|accented-line|nul|invalid|"
                     "lone-cr MEGABYTES FILE\n",
                     argv[0]);
        return 2;
    }
    const bool prose = std::strcmp(argv[1], "prose") == 0;
    const size_t target = size_t(std::atol(argv[2])) << 20;
    FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::perror(argv[3]);
        return 1;
    }
    std::mt19937 random(2026);
    std::string buffer;
    size_t written = 0;
    for (const auto& r : repeated) {
        if (std::strcmp(argv[1], r.kind) != 0)
            continue;
        while (written < target) {
            buffer.clear();
            while (buffer.size() < (1 << 20))
                buffer += r.units[random() % r.units.size()];
            std::fwrite(buffer.data(), 1, buffer.size(), out);
            written += buffer.size();
        }
        return std::fclose(out) == 0 ? 0 : 1;
    }
    if (!prose) {
        const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
        buffer.resize(1 << 20);
        while (written < target) {
            for (char& c : buffer)
                c = alphabet[random() % alphabet.size()];
            std::fwrite(buffer.data(), 1, buffer.size(), out);
            written += buffer.size();
        }
        return std::fclose(out) == 0 ? 0 : 1;
    }
    const std::vector<std::string> words = {"the",
                                            "of",
                                            "and",
                                            "a",
                                            "to",
                                            "in",
                                            "is",
                                            "was",
                                            "that",
                                            "for",
                                            "it",
                                            "with",
                                            "as",
                                            "his",
                                            "on",
                                            "be",
                                            "river",
                                            "mountain",
                                            "quietly",
                                            "between",
                                            "letter",
                                            "morning",
                                            "window",
                                            "garden",
                                            "wrapping",
                                            "paragraph",
                                            "character",
                                            "remarkable",
                                            "understanding",
                                            "nevertheless"};
    // English prose with the odd borrowed or foreign word: about one word in forty.
    const std::vector<std::string> foreign = {"café",   "naïve",  "Zürich", "señora",
                                              "Ελλάδα", "москва", "東京",   "—"};
    const char* endings[] = {"\r\n", "\n", "\r\n", "\n", "\r"};
    buffer.reserve(2 << 20);
    while (written < target) {
        buffer.clear();
        while (buffer.size() < (1 << 20)) {
            const int lineWords = int(random() % 60);
            for (int w = 0; w < lineWords; ++w) {
                if (w)
                    buffer += random() % 25 == 0 ? "  " : " ";
                if (random() % 40 == 0)
                    buffer += foreign[random() % foreign.size()];
                else
                    buffer += words[random() % words.size()];
            }
            buffer += endings[random() % 5];
        }
        std::fwrite(buffer.data(), 1, buffer.size(), out);
        written += buffer.size();
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
