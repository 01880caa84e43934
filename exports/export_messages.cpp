#include "exports/export_messages.h"

#include <cstddef>
#include <iterator>

namespace kestrel {

LocalText exportMessage(ExportMessage message, std::vector<std::string> values)
{
    static const char* const patterns[] = {
        QT_TRANSLATE_NOOP("ExportMessages", "核種名がありません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "核種名・データの出典・版に使えない文字が含まれています。"),
        QT_TRANSLATE_NOOP("ExportMessages", "原子番号と質量数は 1 以上でなければなりません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "スペクトルの区間の端の数が区間の数 + 1 ではありません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "スペクトルの最初の区間の端が 0 keV 未満です。"),
        QT_TRANSLATE_NOOP("ExportMessages", "スペクトルの区間の端が増加していません: 区間 %1。"),
        QT_TRANSLATE_NOOP("ExportMessages", "スペクトルの値が負または数値ではありません: 区間 %1。"),
        QT_TRANSLATE_NOOP("ExportMessages", "内部転換電子のエネルギーまたは強度が正しくありません: 線 %1。"),
        QT_TRANSLATE_NOOP("ExportMessages", "内部転換電子の殻の名前に使えない文字が含まれています: 線 %1。"),
        QT_TRANSLATE_NOOP("ExportMessages", "β線の最大エネルギー・強度・平均エネルギーが正しくありません: 分岐 %1。"),
        QT_TRANSLATE_NOOP("ExportMessages", "β線の形の名前に使えない文字が含まれています: 分岐 %1。"),
        QT_TRANSLATE_NOOP("ExportMessages", "合計の値が負または数値ではありません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "β線の放出数の合計がスペクトルの区間の和と一致しません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "β線の放出数またはエネルギーの合計が分岐の和と一致しません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "内部転換電子の放出数またはエネルギーの合計が各線の和と一致しません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "電子の合計がβ線、内部転換電子とオージェ電子の和と一致しません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "書き出す電子がありません (1 壊変あたり 0 個)。"),
        QT_TRANSLATE_NOOP("ExportMessages", "粒子数は 1 から %1 までです。"),
        QT_TRANSLATE_NOOP("ExportMessages", "粒子リストを書き込めませんでした。ディスクの空きが足りない可能性があります。"),
        QT_TRANSLATE_NOOP("ExportMessages", "粒子リストを書き込めませんでした (%1)。"),
        QT_TRANSLATE_NOOP("ExportMessages", "粒子リストを書き込めませんでした。メモリが足りません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "この形式には書き出せません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "放出線の種類・エネルギー・強度が正しくありません: 線 %1。"),
        QT_TRANSLATE_NOOP("ExportMessages", "放出線の名前に使えない文字が含まれています: 線 %1。"),
        QT_TRANSLATE_NOOP("ExportMessages", "オージェ電子・X線・γ線の放出数またはエネルギーの合計が各線の和と一致しません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "光子の合計がX線とγ線の和と一致しません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "書き出す粒子がありません (1 壊変あたり 0 個)。"),
        QT_TRANSLATE_NOOP("ExportMessages", "MCNP の最初の分布番号は 1 から %1 までです。"),
        QT_TRANSLATE_NOOP("ExportMessages", "スペクトルの不確かさ (1σ) の数が区間の数と一致しません。"),
        QT_TRANSLATE_NOOP("ExportMessages", "スペクトルの不確かさ (1σ) が負または無限大です: 区間 %1。"),
    };
    static_assert(std::size(patterns) == static_cast<std::size_t>(ExportMessage::BadBinSigma) + 1);
    return {"ExportMessages", patterns[static_cast<std::size_t>(message)], std::move(values)};
}

}  // namespace kestrel
