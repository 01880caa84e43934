#pragma once
#include <QWidget>

namespace kestrel {

// The two small 32 x 32 pictures of the main window; artwork only, no behaviour.
class DecorationImage : public QWidget {
public:
    enum Motif { Atom, Spectrum };
    explicit DecorationImage(Motif motif, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Motif motif;
};

}  // namespace kestrel
