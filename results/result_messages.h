#pragma once

namespace kestrel {

// The fixed texts of the result commands and the browser, UTF-8 (QString::fromUtf8).
// The display text has an ideographic space U+3000 at each end.
inline constexpr char kDisplayFailedText[] = "　スペクトルを表示できません　";
inline constexpr char kLoadFailedText[] = "データ読み込みができません。";
inline constexpr char kSelectFileText[] = "ファイルを選択して下さい";
inline constexpr char kDeleteQuestionText[] = " 本当に消去してもいいですか？";

}  // namespace kestrel
