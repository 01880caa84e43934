#pragma once
#include <QWidget>

namespace kestrel {

// The notes on entering nuclides with more lines than the sheet holds; fixed texts only.
class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    // Shows the notes, or brings them to the front.
    void openNotes();
};

}  // namespace kestrel
