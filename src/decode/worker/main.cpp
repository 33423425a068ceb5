// KuvoliaSpiHost: the process that runs image plug-ins for the viewer. The
// viewer hands it the connected socket as descriptor 3 and the plug-in files
// as arguments.
#include "decode/SpiWorker.h"

#include <QStringList>
#include <csignal>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    // Gone with the viewer, whatever way the viewer ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QStringList plugins;
    for (int i = 1; i < argc; ++i) plugins << QString::fromLocal8Bit(argv[i]);
    return RunSpiWorker(3, plugins);
}
