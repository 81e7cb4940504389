// A library that loads under the plug-in's name but exports no DrawDllInit.
extern "C" int QuilloShapesVersion() {
    return 0;
}
