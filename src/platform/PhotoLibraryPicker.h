#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// Where a picture comes from: the camera (none on this machine) or the
// picture files, chosen in a file dialog that does not block the loop.
class PhotoLibraryPicker
{
public:
    using Chosen = std::function<void(const QString &path)>;
    using Handler = std::function<void(QWidget *parent, QObject *context, Chosen chosen)>;

    // Asks for one picture file; chosen runs only when one was picked and
    // the context still lives.
    static void pick(QWidget *parent, QObject *context, Chosen chosen);
    static bool isCameraAvailable();

    // Tests replace the dialog; nullptr restores it.
    static void setHandler(Handler handler);
};
