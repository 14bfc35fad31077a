<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>lirno::AboutWindow</name>
    <message>
        <source>Посетите страничку Лирно !!!</source>
        <translation>Visit the Lirno page !!!</translation>
    </message>
    <message>
        <source>Голубая мечта моего детства - рулон туалетной бумаги !!!</source>
        <translation>The blue dream of my childhood: a roll of toilet paper !!!</translation>
    </message>
    <message>
        <source>Если вы хотите написать слово без исправления программы, то поставьте между буквами, которые не должны исправляться  &amp;&amp; или %%, и программа пройдёт этот участок текста без исправления.Например, если вам надо перевести слово &apos;&apos;maja&apos;&apos; не на &apos;&apos;мая&apos;&apos;, а на &apos;&apos;майя&apos;&apos;, то напишите &apos;&apos;maj&amp;&amp;ja&apos;&apos;.

Если вам надо оставить какое-либо слово написаным латиницей, просто заключите его в ломаные скобки. Например, если вам надо напечатать слово &apos;&apos;Windows&apos;&apos;, просто введите &apos;&apos;&lt;Windows&gt;&apos;&apos;.

Если вы переводите весь текст с русского на транслит, то советую отключить проверку слов в меню &apos;&apos;Rules | Check Spelling&apos;&apos;. Русский текст будет переводится намного быстрее.

Вы можете отключить автоматический перевод в Options | Auto Translation.</source>
        <translation>To keep the program from correcting a word, put &amp;&amp; or %% between the letters that must not be corrected, and the program leaves that part of the text as it is. For example, to write the word “maja” as “майя” rather than “мая”, type “maj&amp;&amp;ja”.

To leave a word in Latin letters, put it in angle brackets. For example, to type the word “Windows”, enter “&lt;Windows&gt;”.

If you convert a whole text from Russian to translit, switch off the word check in the menu “Rules | Check Spelling”: Russian text then converts much faster.

You can switch off the automatic translation in Options | Auto Translation.</translation>
    </message>
</context>
<context>
    <name>lirno::MainWindow</name>
    <message numerus="yes">
        <source>%n word(s)</source>
        <translation>
            <numerusform>%n word</numerusform>
            <numerusform>%n words</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n character(s) cannot be written in %1 and would become &quot;?&quot;. Save anyway?</source>
        <translation>
            <numerusform>%n character cannot be written in %1 and would become “?”. Save anyway?</numerusform>
            <numerusform>%n characters cannot be written in %1 and would become “?”. Save anyway?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) of &quot;%1&quot; could not be read as %2 and show as «�».</source>
        <translation>
            <numerusform>%n byte of “%1” could not be read as %2 and shows as «�».</numerusform>
            <numerusform>%n bytes of “%1” could not be read as %2 and show as «�».</numerusform>
        </translation>
    </message>
    <message>
        <source>Введите текст для перевода и копирования.</source>
        <translation>Enter a text to translate and copy.</translation>
    </message>
</context>
<context>
    <name>lirno::RulesEditor</name>
    <message>
        <source>Все буквы пишите маленькими. Большая буква будет писаться точно так же как и маленькая, но начинаться ,если это комбинация, с большой, а если это одна буква, то она будет  такой же, но заглавной (кто понял, что я сказал, поднимите руку). Например, если вы хотите писать букву &quot;щ&quot; не &quot;shc&quot; ,а &quot;sch&quot;, то напишите это маленькими буквами в соответствующем поле, большая &quot;Щ&quot; будет писаться &quot;Sch&quot; .</source>
        <translation>Type every letter in lowercase. A capital letter is written just like the small one, but starts with a capital if it is a combination, and if it is a single letter it becomes that letter in capital (raise your hand if you followed that). For example, to write the letter “щ” not as “shc” but as “sch”, type that in lowercase in its box; the capital “Щ” is then written “Sch”.</translation>
    </message>
</context>
</TS>
