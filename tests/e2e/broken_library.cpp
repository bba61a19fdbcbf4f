// Found first by a program under test under the name of a library that the question box loads: a library of that
// name without its calls, as a broken installation leaves it.
extern "C" int brokenLibrary()
{
    return 0;
}
