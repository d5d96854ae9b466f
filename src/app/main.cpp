#include "application.h"

int main(int argc, char** argv) {
    CVoltaryxv1App app(argc, argv);
    app.InitInstance();
    EndProcess(0);
}
