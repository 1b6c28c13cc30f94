// Content files are read into a small node tree: what each YAML form reads as, and where a file that
// is not YAML is reported.
#include <gtest/gtest.h>

#include <string>

#include "platform/yaml_doc.h"

namespace {

// The tree as text: N null, S[..] scalar, Q(..) sequence, M(k=v ..) map, each with its 1-based line.
std::string shape(const plat::YamlNode& n) {
  std::string out = std::to_string(n.Mark().line + 1) + ":";
  if (n.IsNull()) return out + "N";
  if (n.IsScalar()) return out + "S[" + n.Scalar() + "]";
  std::string inner;
  for (auto& item : n) inner += n.IsMap() ? shape(item.first) + "=" + shape(item.second) + " " : shape(item) + " ";
  return out + (n.IsMap() ? "M(" : "Q(") + inner + ")";
}

struct Form {
  const char* text;
  const char* tree;
};

class PlatformYamlForm : public testing::TestWithParam<Form> {};

TEST_P(PlatformYamlForm, ReadsAsYamlDoes) {
  EXPECT_EQ(shape(plat::loadYamlText(GetParam().text, "t.yaml")), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformYamlForm,
    testing::Values(Form{"", "0:N"},
                    // Plain null words are null; quoted, they are text.
                    Form{"a: ~\nb: null\nc:\nd: 'null'\ne: \"~\"",
                         "1:M(1:S[a]=1:N 2:S[b]=2:N 3:S[c]=3:N 4:S[d]=4:S[null] "
                         "5:S[e]=5:S[~] )"},
                    Form{"- [1, 2]\n- {x: y}\n", "1:Q(1:Q(1:S[1] 1:S[2] ) 2:M(2:S[x]=2:S[y] ) )"},
                    // An alias is its anchor's node, at the anchor's place.
                    Form{"en: &l \"Hi.\"\nes: *l\n", "1:M(1:S[en]=1:S[Hi.] 2:S[es]=1:S[Hi.] )"},
                    Form{"t: \"a\\tb \\\"c\\\"\"\nu: >\n  one\n  two\n",
                         "1:M(1:S[t]=1:S[a\tb \"c\"] 2:S[u]=2:S[one two\n] )"},
                    // Bytes that are not UTF-8 read as U+FFFD, so that the content check can name them.
                    Form{"fr: Caf\xE9.\n", "1:M(1:S[fr]=1:S[Caf\xEF\xBF\xBD.] )"}));

TEST(PlatformYaml, AKeyReadsItsFirstValueAndAMissingOneIsNothing) {
  plat::YamlNode n = plat::loadYamlText("k: 1\nk: 2\n", "t.yaml");
  EXPECT_EQ(n["k"].Scalar(), "1");
  EXPECT_FALSE(n["other"]);
  EXPECT_FALSE(n["k"]["deeper"]);
  EXPECT_EQ(n["other"].Mark().line, -1);
}

TEST(PlatformYaml, AFileThatIsNotYamlIsReportedAtItsLine) {
  try {
    plat::loadYamlText("objects:\n  - name: Host\n  - name: Broken\n     position: [1, 1, 0]\n", "bad.yaml");
    FAIL() << "no error";
  } catch (const plat::YamlSyntaxError& e) {
    EXPECT_EQ(e.line, 4);
    EXPECT_EQ(std::string(e.what()).rfind("bad.yaml:4: ", 0), 0u) << e.what();
  }
}

}  // namespace
