// The manifest, which an installed app is made from: the window's title and colour, the program's
// own words, and the icons of 48 px and more (iconNames: each icon's file by its hashed name).
export function manifestJson({ table, description, icons }, iconNames) {
    const manifest = {
        name: table.title,
        short_name: table.title,
        description,
        lang: "zh-CN",
        start_url: "./",
        scope: "./",
        display: "standalone",
        background_color: table.colours.controlFace,
        theme_color: table.colours.controlFace,
        icons: icons
            .filter((icon) => icon.size >= 48)
            .map((icon) => ({
                src: iconNames[icon.file],
                sizes: `${icon.size}x${icon.size}`,
                type: "image/png",
                ...(icon.maskable ? { purpose: "maskable" } : {}),
            })),
    };
    return JSON.stringify(manifest, null, 2) + "\n";
}
